// Le juge dans un worker : brevano-enregistreur compilé en WebAssembly, le
// même code que sur Linux, dont l'entrée, la sortie, l'erreur et le guet
// (descripteurs 0 à 3) sont posés sur les tubes de la page. Il dit où il en
// est pendant l'échange, puis son statut, son journal, le guet et la
// transcription octet pour octet, et la page de revue qu'en tire
// brevano-revue, compilé de même.
import JugeBrevano from './juge-navigateur.mjs';
import RevueBrevano from './revue-navigateur.mjs';
import { Tube } from './tube.mjs';

// Le juge arrêté en plein échange, comme brevano-duel l'arrête, dès qu'il dit
// sur son guet une réponse qu'il n'a pas pu lire.
class Arret extends Error {}

// Remplace les descripteurs du programme par des périphériques de la page :
// lire(vue) rend le nombre d'octets lus, ecrire(vue) prend tout, pret() dit
// à poll() si une lecture attendrait.
const POLLIN = 1, POLLOUT = 4;
function branche(FS, flux) {
  flux.forEach(({ lire, ecrire, pret }, fd) => {
    const peripherique = FS.makedev(64, fd);
    const vue = (tas, debut, longueur) => new Uint8Array(tas.buffer, tas.byteOffset + debut, longueur);
    FS.registerDevice(peripherique, {
      read: (flot, tas, debut, longueur) => lire(vue(tas, debut, longueur)),
      write: (flot, tas, debut, longueur) => { ecrire(vue(tas, debut, longueur)); return longueur; },
      poll: () => (lire ? (pret() ? POLLIN : 0) : POLLOUT),
    });
    const chemin = `/dev/brevano-${fd}`;
    FS.mkdev(chemin, peripherique);
    if (FS.streams[fd]) FS.close(FS.streams[fd]);
    if (FS.open(chemin, fd === 0 ? 'r' : 'w').fd !== fd) throw new Error(`descripteur ${fd} mal posé`);
  });
}

// Les lignes écrites par le juge : la première (« mode nombre ») dit combien
// de questions ou de parties viendront ; -1 et -2 finissent une partie.
class Avancement {
  constructor() { this.ligne = ''; this.lignes = 0; this.parties = 0; this.annonce = null; this.dit = 0; }
  lit(octets) {
    for (const o of octets) {
      if (o !== 10) { if (this.ligne.length < 32) this.ligne += String.fromCharCode(o); continue; }
      if (this.lignes === 0) this.annonce = this.ligne;
      else if (this.ligne === '-1' || this.ligne === '-2') this.parties++;
      this.lignes++;
      this.ligne = '';
    }
    const maintenant = performance.now();
    if (maintenant - this.dit >= 100) {
      this.dit = maintenant;
      postMessage({ avancement: { annonce: this.annonce, lignes: this.lignes, parties: this.parties } });
    }
  }
}

function bout_a_bout(morceaux) {
  const tout = new Uint8Array(morceaux.reduce((n, m) => n + m.length, 0));
  let i = 0;
  for (const m of morceaux) { tout.set(m, i); i += m.length; }
  return tout;
}

async function revue(transcription) {
  const messages = [];
  const module = await RevueBrevano({ print: () => {}, printErr: (l) => messages.push(l) });
  module.FS.writeFile('/transcription', transcription);
  const statut = module.callMain(['/transcription', '/revue.html']);
  if (statut !== 0) return { erreur: messages.join('\n') };
  return { page: module.FS.readFile('/revue.html', { encoding: 'utf8' }) };
}

self.onmessage = async ({ data: { arguments: args, versEleve, duEleve } }) => {
  const sortie = new Tube(versEleve), entree = new Tube(duEleve);
  const journal = [], guet = [];
  const avancement = new Avancement();
  let illisible = false;
  const juge = await JugeBrevano({ print: () => {}, printErr: () => {} });
  const guette = (vue) => {
    guet.push(vue.slice());
    if (/(^|\n)question\t[^\n]*\n/.test(new TextDecoder().decode(bout_a_bout(guet)))) {
      illisible = true;
      throw new Arret();
    }
  };
  branche(juge.FS, [
    // Le juge ne guette (poll) que pour finir de lire une ligne fautive, ou
    // voir une réponse coupée : il y attend sous Linux 200 ms ou 1 s ; ici,
    // où poll() ne sait pas attendre, le périphérique attend 200 ms.
    { lire: (vue) => entree.lis(vue), pret: () => entree.pret(200) },
    // Un élève qui a fini ne lit plus : sous Linux, la question que le juge
    // lui écrit alors dort dans le tube (le programme met quelques
    // millisecondes à finir), puis le juge lit la fin de son entrée et finit
    // avec son score. Ici de même : ce qu'il écrit est perdu, sans SIGPIPE.
    { ecrire: (vue) => { avancement.lit(vue); sortie.ecris(vue); } },
    { ecrire: (vue) => journal.push(vue.slice()) },
    { ecrire: guette },
  ]);
  let statut;
  try {
    statut = juge.callMain(['--guet', '3', '/transcription', ...args]);
  } catch (e) {
    if (!(e instanceof Arret)) throw e;
    statut = null;
  }
  sortie.fermeEcriture();
  entree.fermeLecture();
  const transcription = juge.FS.readFile('/transcription');
  postMessage({
    fin: {
      statut, illisible, journal: bout_a_bout(journal), guet: new TextDecoder().decode(bout_a_bout(guet)),
      transcription, avancement: { annonce: avancement.annonce, lignes: avancement.lignes, parties: avancement.parties },
    },
  });
  postMessage({ revue: args[0] === "0" ? { page: null } : await revue(transcription) });
  self.close();
};
