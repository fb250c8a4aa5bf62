// Le programme Python de l'élève dans un worker, par Pyodide (chargé du site
// même, dès l'ouverture de la page) : son entrée et sa sortie standard sont
// les tubes du juge, son erreur standard revient à la page, à part, bornée
// (relais.mjs). Le programme ne voit du navigateur que ce qu'il lui faut :
// avant qu'il ne commence, ce qui parle au-dehors ou garde des données
// partagées avec les autres onglets du site est retiré du worker (la
// politique du site, politique.js, ferme aussi le réseau ; ceci ferme le
// reste, et rend l'erreur claire : « fetch is not defined »).
import { loadPyodide } from './pyodide/pyodide.mjs';
import { INTERVALLE, Relais } from './relais.mjs';
import { Tube } from './tube.mjs';

// Gardé ici, hors d'atteinte du programme : lui ne peut plus rien dire à la page.
const envoie = self.postMessage.bind(self);
const RETIRES = ['fetch', 'XMLHttpRequest', 'WebSocket', 'WebSocketStream', 'WebTransport', 'EventSource',
  'BroadcastChannel', 'indexedDB', 'caches', 'navigator', 'Worker', 'SharedWorker', 'importScripts',
  'postMessage', 'MessageChannel', 'Request', 'Response', 'CacheStorage', 'IDBFactory', 'LockManager',
  'StorageManager', 'FileSystemHandle', 'FileSystemDirectoryHandle', 'ServiceWorkerContainer', 'PerformanceObserver'];
function retireDuWorker() {
  for (const nom of RETIRES) {
    for (let o = self; o && o !== Object.prototype; o = Object.getPrototypeOf(o)) {
      try { delete o[nom]; } catch { /* rien à retirer */ }
    }
  }
}

// Sans tampon sur la sortie, comme sous brevano-duel (PYTHONUNBUFFERED) : une
// réponse oubliée dans un tampon ne bloque pas ici plus que sur Linux.
const pret = loadPyodide({ indexURL: new URL('./pyodide/', import.meta.url).href, env: { PYTHONUNBUFFERED: '1' } });
pret.then(() => envoie({ pret: true }), (e) => envoie({ pret: false, erreur: String(e) }));

self.onmessage = async ({ data: { code, versJuge, duJuge } }) => {
  const python = await pret;
  retireDuWorker();
  const entree = new Tube(duJuge), sortie = new Tube(versJuge);
  const erreur = new Relais();
  let envoye = -Infinity;
  const ecrisErreur = (octets) => {
    erreur.ajoute(octets);
    if (performance.now() - envoye >= INTERVALLE) {
      envoye = performance.now();
      envoie({ erreur: erreur.vue() });
    }
    return octets.length;
  };
  python.setStdin({ read: (tampon) => entree.lis(tampon), isatty: false });
  // Le juge parti, ce qu'on lui écrit est perdu, comme sur Linux.
  python.setStdout({ write: (octets) => { sortie.ecris(octets); return octets.length; }, isatty: false });
  python.setStderr({ write: ecrisErreur, isatty: false });
  let statut = 0;
  try {
    python.runPython(code, { filename: 'candidat.py' });
    python.runPython('import sys\nsys.stdout.flush()');
  } catch (e) {
    // sys.exit(n) finit le programme comme sur Linux ; une exception, par
    // sa trace, sur l'erreur standard, et le statut 1.
    const sortieVoulue = /SystemExit: ?(-?\d*)\s*$/.exec(String(e.message));
    statut = sortieVoulue ? Number(sortieVoulue[1] || 0) : 1;
    if (!sortieVoulue) ecrisErreur(new TextEncoder().encode(String(e.message)));
  }
  // Comme à la fin d'un processus, mais sans course : plus personne ne lit
  // le juge avant qu'il ne voie la fin de son entrée, si bien que la
  // question qu'il pose ensuite le tue (SIGPIPE), comme sous brevano-duel.
  entree.fermeLecture();
  sortie.fermeEcriture();
  envoie({ erreur: erreur.vue() });
  envoie({ fin: { statut } });
};
