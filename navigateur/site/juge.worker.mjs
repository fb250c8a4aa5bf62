// Le juge dans un worker : brevano-enregistreur compilé en WebAssembly, le
// même code que sur Linux, dont l'entrée, la sortie, l'erreur et le guet
// (descripteurs 0 à 3) sont posés sur les tubes de la page. Il dit où il en
// est pendant l'échange, puis son statut, son journal, le guet et la
// transcription octet pour octet, et la page de revue qu'en tire
// brevano-revue, compilé de même.
import JugeBrevano from './juge-navigateur.mjs';
import RevueBrevano from './revue-navigateur.mjs';
import { LIGNES, LIGNES_DE_LA_PARTIE, NOMBRE, PARTIES } from './blocage.mjs';
import { Interruption, Tube } from './tube.mjs';

// Le juge arrêté en plein échange, comme brevano-duel l'arrête, dès qu'il dit
// sur son guet une réponse qu'il n'a pas pu lire.
class Arret extends Error {}

// Écrire dans un tube sans lecteur rend EPIPE (son numéro WASI, celui
// d'emscripten) : le juge vide alors sa transcription et sort avec le statut
// d'un programme tué par SIGPIPE, faute de signaux ici.
const EPIPE = 64;
const STATUT_SIGPIPE = 128 + 13;

// Remplace les descripteurs du programme par des périphériques de la page :
// lire(vue) rend le nombre d'octets lus, ecrire(vue) prend tout, pret() dit
// à poll() si une lecture attendrait, sansLecteur() si plus personne ne lit
// ce qu'on écrit (POLLERR, comme un tube sans lecteur).
const POLLIN = 1, POLLOUT = 4, POLLERR = 8;
function branche(FS, flux) {
  flux.forEach(({ lire, ecrire, pret, sansLecteur }, fd) => {
    const peripherique = FS.makedev(64, fd);
    const vue = (tas, debut, longueur) => new Uint8Array(tas.buffer, tas.byteOffset + debut, longueur);
    FS.registerDevice(peripherique, {
      read: (flot, tas, debut, longueur) => lire(vue(tas, debut, longueur)),
      write: (flot, tas, debut, longueur) => { ecrire(vue(tas, debut, longueur)); return longueur; },
      poll: () => (lire ? (pret() ? POLLIN : 0) : sansLecteur?.() ? POLLERR : POLLOUT),
    });
    const chemin = `/dev/brevano-${fd}`;
    FS.mkdev(chemin, peripherique);
    if (FS.streams[fd]) FS.close(FS.streams[fd]);
    if (FS.open(chemin, fd === 0 ? 'r' : 'w').fd !== fd) throw new Error(`descripteur ${fd} mal posé`);
  });
}

// Les lignes écrites par le juge : la première (« mode nombre ») dit combien
// de questions ou de parties viendront ; -1 et -2 finissent une partie. La
// page les lit à tout moment dans la progression partagée (pour dire où un
// blocage a pris l'échange) et reçoit l'avancement tous les dixièmes de seconde.
class Avancement {
  constructor(progression) {
    this.progression = progression;
    this.ligne = ''; this.lignes = 0; this.parties = 0; this.annonce = null; this.dit = 0;
  }

  lit(octets) {
    for (const o of octets) {
      if (o !== 10) { if (this.ligne.length < 32) this.ligne += String.fromCharCode(o); continue; }
      this.#finitUneLigne();
    }
    const maintenant = performance.now();
    if (maintenant - this.dit >= 100) {
      this.dit = maintenant;
      postMessage({ avancement: this.etat() });
    }
  }

  etat() { return { annonce: this.annonce, lignes: this.lignes, parties: this.parties }; }

  #finitUneLigne() {
    const p = this.progression;
    if (this.lignes === 0) {
      this.annonce = this.ligne;
      Atomics.store(p, NOMBRE, Number(this.ligne.split(' ')[1]) || 0);
    } else if (this.ligne === '-1' || this.ligne === '-2') {
      this.parties++;
      Atomics.store(p, PARTIES, this.parties);
      Atomics.store(p, LIGNES_DE_LA_PARTIE, 0);
    } else {
      Atomics.add(p, LIGNES_DE_LA_PARTIE, 1);
    }
    this.lignes++;
    Atomics.store(p, LIGNES, this.lignes);
    this.ligne = '';
  }
}

function bout_a_bout(morceaux) {
  const tout = new Uint8Array(morceaux.reduce((n, m) => n + m.length, 0));
  let i = 0;
  for (const m of morceaux) { tout.set(m, i); i += m.length; }
  return tout;
}

// brevano-revue, dans un module neuf à chaque appel, la transcription posée
// en /transcription : son statut, sa sortie, ses messages, ses fichiers.
async function revue(transcription, args) {
  const sortie = [], messages = [];
  const module = await RevueBrevano({ print: (l) => sortie.push(l), printErr: (l) => messages.push(l) });
  module.FS.writeFile('/transcription', transcription);
  const statut = module.callMain(args);
  return { statut, sortie: sortie.map((l) => `${l}\n`).join(''), erreur: messages.join('\n'), FS: module.FS };
}

// La page de revue ; écrite aussi, jusqu'où elle se lit, d'une transcription
// coupée (statut 1).
async function pageDeRevue(transcription) {
  const r = await revue(transcription, ['/transcription', '/revue.html']);
  return r.statut > 1 ? { erreur: r.erreur } : { page: r.FS.readFile('/revue.html', { encoding: 'utf8' }) };
}

self.onmessage = async ({ data: { arguments: args, versEleve, duEleve, progression } }) => {
  const sortie = new Tube(versEleve), entree = new Tube(duEleve);
  const journal = [], guet = [];
  const avancement = new Avancement(progression);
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
    // Comme sous Linux, écrire à un élève fini tue le juge (SIGPIPE) ; ce
    // qu'il avait écrit avant dort dans le tube, sans faute. Le juge guette
    // (poll) le départ de l'élève à la fin de son entrée : il l'attend ici
    // 200 ms à chaque fois.
    { ecrire: (vue) => {
      avancement.lit(vue);
      if (!sortie.ecris(vue)) throw new juge.FS.ErrnoError(EPIPE);
    }, sansLecteur: () => sortie.lecteurParti(200) },
    { ecrire: (vue) => journal.push(vue.slice()) },
    { ecrire: guette },
  ]);
  let statut = null, signal = null, interrompu = false;
  try {
    statut = juge.callMain(['--guet', '3', '/transcription', ...args]);
  } catch (e) {
    // Arrêté par la page : le juge ne va pas plus loin, son journal et sa
    // transcription jusque-là restent, comme sous brevano-duel interrompu.
    interrompu = e instanceof Interruption;
    if (!(e instanceof Arret) && !interrompu) throw e;
  }
  if (statut === STATUT_SIGPIPE) [statut, signal] = [null, 'SIGPIPE'];
  // Arrêté sur une réponse illisible, le juge laisse ses tubes ouverts : le
  // programme, que la page arrête aussitôt comme brevano-duel le tue, n'y
  // voit pas de fin d'entrée (qui lui ferait écrire une trace sans rapport).
  if (!illisible && !interrompu) {
    sortie.fermeEcriture();
    entree.fermeLecture();
  }
  const transcription = juge.FS.readFile('/transcription');
  // Un questionnaire fini : ses premières réponses fausses, comme brevano-duel les dit.
  const questionnaire = ['1', '2', '3'].includes(args[0]);
  const resume = questionnaire && statut === 0 ? (await revue(transcription, ['--resume', '/transcription'])).sortie : '';
  postMessage({
    fin: {
      statut, signal, illisible, interrompu, resume, journal: bout_a_bout(journal), guet: new TextDecoder().decode(bout_a_bout(guet)),
      transcription, avancement: avancement.etat(),
    },
  });
  postMessage({ revue: args[0] === "0" ? { page: null } : await pageDeRevue(transcription) });
  self.close();
};
