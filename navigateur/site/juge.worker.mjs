// Le juge dans un worker : brevano-enregistreur compilé en WebAssembly, le
// même code que sur Linux, dont l'entrée, la sortie, l'erreur et le guet
// (descripteurs 0 à 3) sont posés sur les tubes de la page. La lecture de
// l'échange de brevano-duel (lecture.mjs) y est nourrie comme brevano-duel la
// nourrit : chaque ligne du journal et du guet à l'instant où le juge l'écrit,
// et, pendant que le juge attend sur un tube, le relevé des octets et des
// attentes des deux tubes. Ce qu'elle annonce va à la page sur le moment ;
// puis le statut, le journal et la transcription octet pour octet, le bilan
// une fois la fin du programme connue, et la page de revue qu'en tire
// brevano-revue, compilé de même.
import JugeBrevano from './juge-navigateur.mjs';
import RevueBrevano from './revue-navigateur.mjs';
import { ATTENTES, Lecture, OCTETS, POSITION, SIGPIPE, TEMPS_CALCUL, TOUT_ARRETER } from './lecture.mjs';
import { Interruption, Tube } from './tube.mjs';

// Le juge arrêté en plein échange, comme brevano-duel l'arrête, quand la
// lecture le demande (une réponse illisible).
class Arret extends Error {}

const SIGUSR1 = 10, SIGKILL = 9;
const TIC = 0.1;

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
// page en reçoit l'avancement tous les dixièmes de seconde (sa barre).
class Avancement {
  constructor() {
    this.ligne = ''; this.lignes = 0; this.parties = 0; this.annonce = null; this.dit = 0;
  }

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
      postMessage({ avancement: this.etat() });
    }
  }

  etat() { return { annonce: this.annonce, lignes: this.lignes, parties: this.parties }; }
}

// Des octets écrits par morceaux, rendus ligne par ligne (sans fin de ligne).
class Lignes {
  constructor(recoit) { this.recoit = recoit; this.reste = ''; this.decodeur = new TextDecoder(); }

  lit(vue) {
    const texte = this.reste + this.decodeur.decode(vue, { stream: true });
    const lignes = texte.split('\n');
    this.reste = lignes.pop();
    for (const l of lignes) this.recoit(l);
  }
}

// Ce que la page sait de l'échange et que la lecture demande : les octets que
// le juge a lus et écrits, qui attend sur quel tube, le temps de calcul du
// programme (le temps passé hors de ses attentes, relevé aux mêmes instants),
// la position du jeu (le juge la dit sur son guet à SIGUSR1, comme sous
// Linux). Les avertissements vont à la page aussitôt dits.
class Veille {
  constructor(lecture, versEleve, duEleve) {
    Object.assign(this, { lecture, versEleve, duEleve, juge: null });
    this.debut = performance.now();
    this.dernier = 0; this.calcul = 0; this.positionAvant = null; this.aArreter = false; this.programmeFini = false;
  }

  t() { return (performance.now() - this.debut) / 1000; }

  octets(t) {
    const v = this.versEleve.releve(), d = this.duEleve.releve();
    return this.lecture.octets(t, d.lus >>> 0, v.octets >>> 0, (v.octets - v.lus) | 0);
  }

  attentes() {
    const v = this.versEleve.releve(), d = this.duEleve.releve();
    return { jugeLit: d.lecteurAttend, jugeEcrit: v.ecrivainAttend, programmeLit: v.lecteurAttend,
      programmeEcrit: d.ecrivainAttend };
  }

  // Fait ce que la Suite demande, jusqu'à ce qu'elle ne demande plus rien.
  applique(suite) {
    for (let s = suite, n = 0; s && n < 8; n++) {
      const t = this.t();
      let ensuite = 0;
      if (s & TOUT_ARRETER) this.aArreter = true;
      if (s & OCTETS) ensuite |= this.octets(t);
      if (s & ATTENTES) ensuite |= this.lecture.attentes(t, this.attentes());
      if (s & TEMPS_CALCUL) this.lecture.tempsCalcul(t, this.calcul);
      if (s & POSITION) ensuite |= this.demandeLaPosition(t);
      s = ensuite;
    }
    const annonces = this.lecture.annonces();
    if (annonces.length) postMessage({ annonces });
  }

  demandeLaPosition(t) {
    this.positionAvant = t + 1;
    this.juge?._raise(SIGUSR1);  // le juge écrit sa position sur le guet, ici même
    return this.lecture.attendLaPosition() ? 0 : this.positionConnue(t);
  }

  positionConnue(t) {
    this.positionAvant = null;
    return this.lecture.positionConnue(t);
  }

  // Le relevé régulier, pendant une attente du juge.
  tic() {
    const t = this.t();
    if (t - this.dernier < TIC) return;
    const v = this.versEleve.releve(), d = this.duEleve.releve();
    if (!v.lecteurAttend && !d.ecrivainAttend && !d.ecrivainParti) this.calcul += t - this.dernier;
    this.dernier = t;
    if (d.ecrivainParti && !this.programmeFini) {
      this.programmeFini = true;
      this.lecture.programmeFini(t);
    }
    let s = this.octets(t);
    if (this.positionAvant !== null && (!this.lecture.attendLaPosition() || t >= this.positionAvant)) {
      s |= this.positionConnue(t);
    }
    this.applique(s);
    if (this.aArreter) throw new Arret();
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

// La fin du programme, que la page dit une fois le juge fini : { fin }
// (statut, signal), ou { arrete } s'il a été arrêté, et son erreur standard.
let finDuProgramme = null;
const programmeFini = new Promise((resolu) => { finDuProgramme = resolu; });

async function lance({ arguments: args, versEleve, duEleve }) {
  const lecture = new Lecture(Number(args[0]), args[1] ?? null);
  const veille = { tic: () => {} };
  const pendant = () => veille.tic();
  const sortie = new Tube(versEleve, { pendant }), entree = new Tube(duEleve, { pendant });
  const journal = [];
  const avancement = new Avancement();
  const lecteur = new Veille(lecture, sortie, entree);
  veille.tic = () => lecteur.tic();
  const juge = await JugeBrevano({ print: () => {}, printErr: () => {} });
  lecteur.juge = juge;
  const duJournal = new Lignes((l) => lecture.ligneDuJuge(l));
  const duGuet = new Lignes((l) => lecteur.applique(lecture.ligneDuGuet(lecteur.t(), l)));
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
    { ecrire: (vue) => { journal.push(vue.slice()); duJournal.lit(vue); } },
    // La lecture conclut parfois d'une ligne du guet qu'il faut tout arrêter :
    // le juge s'arrête là, comme brevano-duel le tue.
    { ecrire: (vue) => { duGuet.lit(vue); if (lecteur.aArreter) throw new Arret(); } },
  ]);
  let statut = null, signal = 0, arrete = false;
  try {
    statut = juge.callMain(['--guet', '3', '/transcription', ...args]);
  } catch (e) {
    // Arrêté par la page (Interruption) ou sur la lecture (Arret) : le juge ne
    // va pas plus loin, son journal et sa transcription jusque-là restent.
    arrete = true;
    if (e instanceof Interruption) {
      lecteur.applique(lecteur.octets(lecteur.t()));
      lecture.interruption(lecteur.t());
    } else if (!(e instanceof Arret)) {
      throw e;
    }
  }
  if (statut === STATUT_SIGPIPE) [statut, signal] = [0, SIGPIPE];
  if (arrete) [statut, signal] = [0, SIGKILL];
  // Arrêté, le juge laisse ses tubes ouverts : le programme, que la page
  // arrête aussitôt comme brevano-duel le tue, n'y voit pas de fin d'entrée
  // (qui lui ferait écrire une trace sans rapport).
  if (!arrete) {
    lecteur.applique(lecteur.octets(lecteur.t()));
    lecteur.applique(lecture.jugeFini(lecteur.t()));
    sortie.fermeEcriture();
    entree.fermeLecture();
  }
  const transcription = juge.FS.readFile('/transcription');
  postMessage({ fin: { arrete, journal: bout_a_bout(journal), transcription, avancement: avancement.etat() } });
  const programme = await programmeFini;
  for (const l of programme.erreur.split('\n')) lecture.ligneDuProgramme(l);
  const t = lecteur.t();
  if (programme.apresLeJuge) lecture.programmeArrete(t, 'apres_le_juge');
  else if (programme.fin && !lecteur.programmeFini) lecture.programmeFini(t);
  lecture.compte({ statut, signal }, programme.fin ?? { statut: 0, signal: SIGKILL }, programme.duree);
  // Un questionnaire fini qui n'est pas parfait : ses premières réponses
  // fausses, lues comme brevano-duel les lit, et seulement alors (la relecture
  // de 90 601 réponses n'est pas gratuite).
  const resume = lecture.premieresErreursADire()
    ? (await revue(transcription, ['--resume', '/transcription'])).sortie : '';
  postMessage({ bilan: lecture.bilan(resume) });
  postMessage({ revue: args[0] === '0' ? { page: null } : await pageDeRevue(transcription) });
  self.close();
}

self.onmessage = ({ data }) => {
  if (data.programme) finDuProgramme(data.programme);
  else lance(data);
};
