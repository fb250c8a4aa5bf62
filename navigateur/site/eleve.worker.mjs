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

// Python comme sous brevano-duel, qui ne touche pas à son environnement : sa
// sortie standard, qui n'est pas un terminal, garde ses lignes dans un
// tampon (une réponse qu'on oublie d'y vider bloque l'échange ici comme sur
// Linux), son erreur standard est vidée à chaque ligne.
const pret = loadPyodide({ indexURL: new URL('./pyodide/', import.meta.url).href });
pret.then(() => envoie({ pret: true }), (e) => envoie({ pret: false, erreur: String(e) }));

// Le programme est écrit dans un fichier et exécuté comme « python3
// candidat.py » : module __main__, __file__ et sys.argv, ses propres numéros
// de ligne et ses lignes citées dans une trace, et rien d'autre dans la
// trace que ses propres appels ; puis, comme à la sortie de Python, le statut
// de sys.exit, la trace d'une exception et le statut 1, la sortie vidée.
const FICHIER = '/home/pyodide/candidat.py';
const LANCEUR = `
import sys, types

def statut_de_sortie(code):
    if code is None:
        return 0
    if isinstance(code, int):
        return code & 0xff
    print(code, file=sys.stderr)
    return 1

def execute(chemin):
    principal = types.ModuleType('__main__')
    principal.__file__ = chemin
    sys.modules['__main__'] = principal
    sys.argv = [chemin.rsplit('/', 1)[-1]]
    try:
        with open(chemin, 'rb') as f:
            programme = compile(f.read(), chemin, 'exec', dont_inherit=True)
    except SyntaxError as e:
        sys.excepthook(type(e), e, None)
        return 1
    try:
        exec(programme, principal.__dict__)
    except SystemExit as e:
        return statut_de_sortie(e.code)
    except BaseException as e:
        # Sans le cadre d'execute : la trace commence au programme.
        sys.excepthook(type(e), e, e.__traceback__.tb_next)
        return 1
    return 0

def lance(chemin):
    # Pyodide tient sa sortie pour interactive (vidée à chaque ligne) ; celle
    # de Python sur un tube ne se vide que pleine, à la sortie, ou par flush.
    sys.stdout.reconfigure(line_buffering=False, write_through=False)
    statut = execute(chemin)
    for flux in (sys.stdout, sys.stderr):
        try:
            if not flux.closed:
                flux.flush()
        except BaseException:
            statut = 120
    return statut

lance
`;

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
  // Le juge parti, écrire échoue par EPIPE, comme sur Linux où Python ignore
  // SIGPIPE : BrokenPipeError, et le statut 120 si la sortie ne se vide plus.
  python.setStdout({ write: (octets) => {
    if (!sortie.ecris(octets)) throw Object.assign(new Error('EPIPE'), { code: 'EPIPE' });
    return octets.length;
  }, isatty: false });
  python.setStderr({ write: ecrisErreur, isatty: false });
  python.FS.writeFile(FICHIER, code);
  const statut = python.runPython(LANCEUR).callKwargs({ chemin: FICHIER });
  // Comme à la fin d'un processus, mais sans course : plus personne ne lit
  // le juge avant qu'il ne voie la fin de son entrée, si bien que la
  // question qu'il pose ensuite le tue (SIGPIPE), comme sous brevano-duel.
  entree.fermeLecture();
  sortie.fermeEcriture();
  envoie({ erreur: erreur.vue() });
  envoie({ fin: { statut } });
};
