// La page de l'élève : elle prépare les deux workers (le juge, et Python
// avec Pyodide), les relie par deux tubes, suit l'avancement, et montre ce
// que montre brevano-duel : le score, le journal du juge, l'erreur standard
// du programme à part, la transcription et sa revue.
import { bilan, litLeGuet } from './bilan.mjs';
import { GuetteurDeBlocage, nouvelleProgression, ouEnEst } from './blocage.mjs';
import { texteDuRelais } from './relais.mjs';
import { nouveauTube, Tube } from './tube.mjs';

const $ = (id) => document.getElementById(id);
const decode = (octets) => new TextDecoder().decode(octets);

let prets = null;     // les deux workers du prochain passage, déjà chargés
let passage = null;   // le passage en cours

function prepare() {
  const eleve = new Worker('eleve.worker.mjs', { type: 'module' });
  const juge = new Worker('juge.worker.mjs', { type: 'module' });
  prets = { eleve, juge, charge: new Promise((resolu) => {
    eleve.onmessage = ({ data }) => {
      if (data.pret) resolu();
      else dit(`Python n'a pas pu être chargé : ${data.erreur}`);
    };
  }) };
  // Un worker qui ne démarre pas pendant sa préparation : un navigateur sans
  // modules dans les workers (Firefox avant 114, Safari avant 15).
  const panne = (e) => {
    if (prets?.eleve !== eleve) return;
    dit(`Un worker n'a pas pu démarrer (${e.message || 'erreur'}) : ce navigateur est sans doute trop ancien ; `
      + 'il faut Firefox 114, Safari 15, Chromium 80 ou plus récent.');
  };
  eleve.addEventListener('error', panne);
  juge.addEventListener('error', panne);
  prets.charge.then(() => {
    if (passage) return;
    $('lancer').disabled = false;
    if ($('precedente').hidden) dit('Prêt.');
    else $('preparation').textContent = 'Prêt pour la prochaine exécution.';
  });
}

// Entre deux exécutions, Python se recharge dans un worker neuf (quelques
// secondes) : la page le dit, et l'ancien résultat est marqué comme tel.
function preparePendantQueLAncienResteAffiche(legende) {
  $('precedente').textContent = legende;
  $('precedente').hidden = false;
  $('preparation').textContent = 'La prochaine exécution se prépare (Python se recharge)…';
  prepare();
}

function dit(texte) { $('etat').textContent = texte; }

function efface() {
  for (const id of ['bilan', 'journal', 'erreur', 'blocage', 'preparation']) $(id).textContent = '';
  $('blocage').hidden = true;
  $('precedente').hidden = true;
  $('transcription').hidden = true;
  $('avancement').value = 0;
}

function montreAvancement({ annonce, lignes, parties }) {
  const [mode, nombre] = (annonce ?? '').split(' ').map(Number);
  if (!nombre) return;
  const fait = mode >= 4 ? parties : Math.max(0, lignes - 1);
  $('avancement').max = nombre;
  $('avancement').value = Math.min(fait, nombre);
  dit(mode >= 4 ? `Partie ${Math.min(fait + 1, nombre)} sur ${nombre}…` : `Question ${fait} sur ${nombre}…`);
}

function lance(evenement) {
  evenement.preventDefault();
  if (passage || !prets) return;
  const mode = $('mode').value, partie = $('partie').value.trim();
  const args = [mode];
  if (partie && Number(mode) >= 4) args.push(partie);
  efface();
  const { eleve, juge } = prets;
  prets = null;
  const versEleve = nouveauTube(), duEleve = nouveauTube(), progression = nouvelleProgression();
  passage = { eleve, juge, mode: Number(mode), noPartie: args[1] ?? null, debut: performance.now(),
    finJuge: null, finEleve: null, tubes: [new Tube(versEleve), new Tube(duEleve)], progression, arrete: false };
  guetteLeBlocage(new GuetteurDeBlocage(Number(mode), new Tube(versEleve), new Tube(duEleve), progression));
  $('lancer').disabled = true;
  $('arreter').disabled = false;
  dit('Le juge commence…');
  juge.onmessage = ({ data }) => {
    if (data.avancement) montreAvancement(data.avancement);
    if (data.fin) {
      passage.finJuge = data.fin;
      if (passage.arrete) termine();
      else attendsLEleve();
    }
    if (data.revue) montreLaRevue(data.revue);
  };
  eleve.onmessage = ({ data }) => {
    // Une vue bornée de l'erreur standard, au plus dix fois par seconde.
    if (data.erreur) $('erreur').textContent = texteDuRelais(data.erreur);
    if (data.fin) { passage.finEleve = data.fin; if (passage.finJuge) termine(); }
  };
  juge.postMessage({ arguments: args, versEleve, duEleve, progression });
  eleve.postMessage({ code: $('code').value, versJuge: duEleve, duJuge: versEleve });
}

// Un échange bloqué est dit sur le moment, comme brevano-duel le dit ; on
// attend encore (un programme lent n'est pas bloqué) : le bouton arrête.
function guetteLeBlocage(guetteur) {
  passage.guet = setInterval(() => {
    const lignes = guetteur.observe();
    if (!lignes) return;
    const avant = $('blocage').textContent;
    $('blocage').textContent = (avant ? `${avant}\n` : '') + lignes.join('\n');
    $('blocage').hidden = false;
    dit('Échange bloqué.');
  }, 250);
}

// Le juge fini, le programme a une seconde pour finir à son tour, comme sous
// brevano-duel ; passé ce délai, il est arrêté.
function attendsLEleve() {
  if (passage.finEleve) return termine();
  if (passage.finJuge.illisible) return termine();
  const ce = passage;
  setTimeout(() => { if (passage === ce && !ce.finEleve) termine(); }, 1000);
}

function termine() {
  const { finJuge, finEleve, debut, mode, noPartie, arrete, ouEnEtait } = passage;
  const journal = decode(finJuge.journal);
  $('journal').textContent = journal;
  $('bilan').textContent = bilan({ ...finJuge, mode, noPartie, journal, guet: litLeGuet(finJuge.guet) },
    finEleve, (performance.now() - debut) / 1000, arrete ? { ouEnEtait } : null);
  const score = journal.split('\n').filter((l) => l.startsWith('SCORE TOTAL ')).pop();
  const lien = $('transcription');
  if (lien.href) URL.revokeObjectURL(lien.href);
  lien.href = URL.createObjectURL(new Blob([finJuge.transcription], { type: 'text/plain' }));
  lien.hidden = false;
  $('avancement').value = $('avancement').max;
  if (arrete) {
    dit('Arrêté.');
    return finit(`Ce qui précède vient de l'exécution arrêtée à ${new Date().toLocaleTimeString('fr-FR')}.`);
  }
  dit(score ?? 'Terminé, sans score.');
  finit(`Résultat de l'exécution précédente (mode ${mode}${noPartie ? `, partie ${noPartie}` : ''}, finie à ${new Date().toLocaleTimeString('fr-FR')}).`);
}

// La page de brevano-revue dans son cadre : une adresse blob de la page même,
// où elle peut noter la partie et la ronde dans l'adresse. Elle hérite de la
// politique du site, qui n'admet aucun script en ligne : son script (le
// <script> sans attribut qui ouvre une ligne ; ses données sont un <script>
// JSON sur une seule ligne, jamais exécuté, où « </ » est écrit « <\/ »)
// passe par une adresse blob à lui.
const adressesDeLaRevue = [];
function montreLaRevue({ page, erreur }) {
  for (const adresse of adressesDeLaRevue.splice(0)) URL.revokeObjectURL(adresse);
  const enBlob = (texte, type) => {
    const adresse = URL.createObjectURL(new Blob([texte], { type }));
    adressesDeLaRevue.push(adresse);
    return adresse;
  };
  const texte = page?.replace(/^<script>([\s\S]*?)<\/script>$/gm,
    (_, script) => `<script src="${enBlob(script, 'text/javascript')}"></script>`)
    ?? `<p>${(erreur ?? '').replace(/[&<>]/g, (c) => `&#${c.charCodeAt(0)};`)}</p>`;
  $('revue').src = enBlob(texte, 'text/html; charset=utf-8');
}

function finit(legende) {
  // Le juge finit sa revue, puis s'arrête (plus rien ne le retient).
  clearInterval(passage.guet);
  passage.eleve.terminate();
  passage = null;
  $('arreter').disabled = true;
  preparePendantQueLAncienResteAffiche(legende);
}

// Arrêter, comme Ctrl-C sous brevano-duel : le programme de l'élève est
// arrêté sur-le-champ, le juge à sa prochaine lecture ou écriture ; il dit
// alors son journal et sa transcription jusque-là, et la page le bilan d'une
// exécution interrompue. Un juge qui ne répond pas (il ne devrait pas
// calculer plus d'un instant) est arrêté sans bilan.
function arrete() {
  if (!passage || passage.arrete) return;
  passage.arrete = true;
  passage.ouEnEtait = ouEnEst(passage.mode, passage.progression);
  clearInterval(passage.guet);
  passage.eleve.terminate();
  for (const tube of passage.tubes) tube.interromps();
  $('arreter').disabled = true;
  dit('Arrêté.');
  const ce = passage;
  setTimeout(() => { if (passage === ce) abandonne(); }, 2000);
}

function abandonne() {
  clearInterval(passage.guet);
  passage.juge.terminate();
  passage.eleve.terminate();
  passage = null;
  $('arreter').disabled = true;
  dit('Arrêté.');
  preparePendantQueLAncienResteAffiche(`Ce qui précède vient de l'exécution arrêtée à ${new Date().toLocaleTimeString('fr-FR')}.`);
}

async function depart() {
  $('code').value = await (await fetch('candidat.py')).text();
}

// Sans isolement, la page attend son service worker (isolement-page.js) ;
// un navigateur qui n'en pose pas (navigation privée de Firefox, par exemple)
// ne le permettra jamais : la page dit quoi faire.
if (!self.crossOriginIsolated) {
  dit('Préparation de la page (isolement entre origines)…');
  setTimeout(() => dit('Cette page a besoin de SharedArrayBuffer, que ce navigateur ne donne pas ici. '
    + 'Ouvrez-la dans une fenêtre ordinaire (pas en navigation privée) d\'un navigateur récent '
    + '(Firefox, Chromium, Safari), ou servez le site par outils/serveur-site.py.'), 15000);
} else {
  $('formulaire').addEventListener('submit', lance);
  $('arreter').addEventListener('click', arrete);
  $('depart').addEventListener('click', depart);
  $('fichier').addEventListener('change', async () => {
    const f = $('fichier').files[0];
    if (f) $('code').value = await f.text();
  });
  depart();
  prepare();
}
