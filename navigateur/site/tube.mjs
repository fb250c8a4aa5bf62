// Un tube à sens unique entre deux workers, comme ceux de Linux entre le juge
// et le programme de l'élève : posé sur un SharedArrayBuffer, l'écrivain
// attend quand il est plein et le lecteur quand il est vide (Atomics.wait),
// si bien que input() de l'élève et la lecture du juge bloquent vraiment.
// L'en-tête compte les octets lus et écrits depuis le début (modulo 2^32),
// dit si l'écrivain ou le lecteur sont partis, et tient pour chacun un
// signal que l'autre avance à chaque changement : lu avant de regarder
// l'état, il fait revenir aussitôt une attente commencée trop tard. Chaque
// bout dit aussi s'il attend, pour que la page voie un blocage. La page
// interrompt l'échange (le bouton Arrêter) : qui attend, ou attendrait, sur
// le tube reçoit une Interruption, et le juge peut dire où il en était.
const LUS = 0, ECRITS = 1, ECRIVAIN_PARTI = 2, LECTEUR_PARTI = 3;
const POUR_LE_LECTEUR = 4, POUR_L_ECRIVAIN = 5, LECTEUR_ATTEND = 6, ECRIVAIN_ATTEND = 7, INTERROMPU = 8;
const CHAMPS = 9;
const EN_TETE = CHAMPS * 4;
const CAPACITE = 1 << 16;  // comme un tube de Linux

export function nouveauTube() {
  return new SharedArrayBuffer(EN_TETE + CAPACITE);
}

export class Interruption extends Error {}

// pendant : appelé toutes les 100 ms au plus tant qu'on attend sur le tube
// (le juge y lit l'échange pendant que lui-même attend).
const VEILLE_MS = 100;

export class Tube {
  constructor(memoire, { pendant = null } = {}) {
    this.etat = new Int32Array(memoire, 0, CHAMPS);
    this.octets = new Uint8Array(memoire, EN_TETE, CAPACITE);
    this.pendant = pendant;
  }

  // Écrit tout ; faux si le lecteur est parti (l'équivalent de SIGPIPE :
  // la suite est perdue).
  ecris(donnees) {
    let fait = 0;
    while (fait < donnees.length) {
      const signal = Atomics.load(this.etat, POUR_L_ECRIVAIN);
      this.#siInterrompu();
      if (Atomics.load(this.etat, LECTEUR_PARTI)) return false;
      const lus = Atomics.load(this.etat, LUS), ecrits = Atomics.load(this.etat, ECRITS);
      const libres = CAPACITE - ((ecrits - lus) | 0);
      if (libres === 0) {
        this.#attends(ECRIVAIN_ATTEND, POUR_L_ECRIVAIN, signal);
        continue;
      }
      const n = Math.min(libres, donnees.length - fait);
      for (let k = 0; k < n; k++) this.octets[(ecrits + k) & (CAPACITE - 1)] = donnees[fait + k];
      fait += n;
      Atomics.store(this.etat, ECRITS, (ecrits + n) | 0);
      this.#previens(POUR_LE_LECTEUR);
    }
    return true;
  }

  // Remplit cible de ce qui attend (un octet au moins : attend sinon) ; 0 à
  // la fin, quand l'écrivain est parti et que tout a été lu.
  lis(cible) {
    for (;;) {
      const signal = Atomics.load(this.etat, POUR_LE_LECTEUR);
      this.#siInterrompu();
      const lus = Atomics.load(this.etat, LUS), ecrits = Atomics.load(this.etat, ECRITS);
      const disponibles = (ecrits - lus) | 0;
      if (disponibles > 0) {
        const n = Math.min(disponibles, cible.length);
        for (let k = 0; k < n; k++) cible[k] = this.octets[(lus + k) & (CAPACITE - 1)];
        Atomics.store(this.etat, LUS, (lus + n) | 0);
        this.#previens(POUR_L_ECRIVAIN);
        return n;
      }
      if (Atomics.load(this.etat, ECRIVAIN_PARTI)) return 0;
      this.#attends(LECTEUR_ATTEND, POUR_LE_LECTEUR, signal);
    }
  }

  // Vrai dès que lis() ne bloquerait pas (des octets, ou la fin), faux si
  // rien n'est venu en ms millisecondes : le poll() du juge.
  pret(ms) {
    return this.#attendsQue(() => ((Atomics.load(this.etat, ECRITS) - Atomics.load(this.etat, LUS)) | 0) > 0
      || Atomics.load(this.etat, ECRIVAIN_PARTI) === 1, POUR_LE_LECTEUR, ms);
  }

  // Vrai dès que le lecteur est parti, faux s'il lit encore au bout de ms
  // millisecondes : le POLLERR d'un tube sans lecteur, vu par l'écrivain.
  lecteurParti(ms) {
    return this.#attendsQue(() => Atomics.load(this.etat, LECTEUR_PARTI) === 1, POUR_L_ECRIVAIN, ms);
  }

  // Les deux bouts se ferment à part, comme close() de chaque côté.
  fermeEcriture() {
    Atomics.store(this.etat, ECRIVAIN_PARTI, 1);
    this.#previens(POUR_LE_LECTEUR);
  }

  fermeLecture() {
    Atomics.store(this.etat, LECTEUR_PARTI, 1);
    this.#previens(POUR_L_ECRIVAIN);
  }

  interromps() {
    Atomics.store(this.etat, INTERROMPU, 1);
    this.#previens(POUR_LE_LECTEUR);
    this.#previens(POUR_L_ECRIVAIN);
  }

  #siInterrompu() {
    if (Atomics.load(this.etat, INTERROMPU)) throw new Interruption();
  }

  // Où en est le tube : octets passés, qui attend, qui est parti.
  releve() {
    const e = this.etat;
    return { octets: Atomics.load(e, ECRITS), lus: Atomics.load(e, LUS),
      ecrivainParti: Atomics.load(e, ECRIVAIN_PARTI) === 1, lecteurAttend: Atomics.load(e, LECTEUR_ATTEND) === 1,
      ecrivainAttend: Atomics.load(e, ECRIVAIN_ATTEND) === 1,
      parti: Atomics.load(e, ECRIVAIN_PARTI) === 1 || Atomics.load(e, LECTEUR_PARTI) === 1 };
  }

  // Attend (ms au plus) que condition() soit vraie, réveillé par signal.
  #attendsQue(condition, signal, ms) {
    const limite = performance.now() + ms;
    for (;;) {
      const vu = Atomics.load(this.etat, signal);
      this.#siInterrompu();
      if (condition()) return true;
      const reste = limite - performance.now();
      if (reste <= 0) return false;
      this.#dort(signal, vu, reste);
    }
  }

  #attends(drapeau, signal, vu) {
    Atomics.store(this.etat, drapeau, 1);
    try {
      this.#dort(signal, vu, Infinity);
    } finally {
      Atomics.store(this.etat, drapeau, 0);
    }
  }

  // Une attente, coupée toutes les VEILLE_MS pour pendant() s'il y en a un ;
  // l'appelant revoit l'état après.
  #dort(signal, vu, ms) {
    if (!this.pendant) {
      Atomics.wait(this.etat, signal, vu, ms);
      return;
    }
    if (Atomics.wait(this.etat, signal, vu, Math.min(ms, VEILLE_MS)) === 'timed-out') this.pendant();
  }

  #previens(signal) {
    Atomics.add(this.etat, signal, 1);
    Atomics.notify(this.etat, signal);
  }
}
