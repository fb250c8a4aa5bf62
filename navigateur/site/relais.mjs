// Ce que le programme de l'élève écrit sur son erreur standard, gardé borné
// pour la page : les TETE premiers octets et les QUEUE derniers, et combien
// ont été omis entre les deux. Le worker de Python l'envoie à la page au
// plus toutes les INTERVALLE millisecondes : un programme qui inonde son
// erreur standard de petites écritures ne coûte à la page qu'un message de
// quelques kilo-octets par dixième de seconde, et Arrêter répond toujours.
export const TETE = 8192, QUEUE = 8192, INTERVALLE = 100;

export class Relais {
  constructor() {
    this.tete = new Uint8Array(TETE);
    this.dansLaTete = 0;
    this.anneau = new Uint8Array(QUEUE);  // la queue, en anneau
    this.apres = 0;                        // octets venus après la tête
  }

  ajoute(octets) {
    const pourLaTete = Math.min(TETE - this.dansLaTete, octets.length);
    this.tete.set(octets.subarray(0, pourLaTete), this.dansLaTete);
    this.dansLaTete += pourLaTete;
    const reste = octets.subarray(pourLaTete);
    // Seuls les QUEUE derniers octets du reste peuvent rester dans l'anneau.
    const garde = reste.subarray(Math.max(0, reste.length - QUEUE));
    const position = (this.apres + reste.length - garde.length) % QUEUE;
    const premier = Math.min(QUEUE - position, garde.length);
    this.anneau.set(garde.subarray(0, premier), position);
    this.anneau.set(garde.subarray(premier), 0);
    this.apres += reste.length;
  }

  // Ce que la page reçoit : des copies, jamais plus de TETE + QUEUE octets.
  vue() {
    const dansLAnneau = Math.min(this.apres, QUEUE);
    const debut = (this.apres - dansLAnneau) % QUEUE;
    const queue = new Uint8Array(dansLAnneau);
    const premier = Math.min(QUEUE - debut, dansLAnneau);
    queue.set(this.anneau.subarray(debut, debut + premier));
    queue.set(this.anneau.subarray(0, dansLAnneau - premier), premier);
    return { tete: this.tete.slice(0, this.dansLaTete), queue, omis: this.apres - dansLAnneau };
  }
}

// Le texte que la page montre d'une vue (jamais du balisage : textContent).
export function texteDuRelais({ tete, queue, omis }) {
  const decode = (octets) => new TextDecoder().decode(octets);
  if (!omis) {
    const tout = new Uint8Array(tete.length + queue.length);
    tout.set(tete);
    tout.set(queue, tete.length);
    return decode(tout);
  }
  return `${decode(tete)}\n[… ${omis.toLocaleString('fr-FR')} octets omis …]\n${decode(queue)}`;
}
