// La page de l'élève : elle prépare les deux workers (le juge, et Python
// avec Pyodide), les relie par deux tubes, suit l'avancement, et montre ce
// que montre brevano-duel : le score, le journal du juge, l'erreur standard
// du programme à part, la transcription et sa revue.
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
  const versEleve = nouveauTube(), duEleve = nouveauTube();
  passage = { eleve, juge, mode: Number(mode), noPartie: args[1] ?? null, debut: performance.now(),
    finJuge: null, finEleve: null, erreur: null, tubes: [new Tube(versEleve), new Tube(duEleve)], arrete: false };
  $('lancer').disabled = true;
  $('arreter').disabled = false;
  dit('Le juge commence…');
  const ce = passage;
  juge.onmessage = ({ data }) => {
    if (data.revue) montreLaRevue(data.revue);
    if (passage !== ce) return;
    if (data.avancement) montreAvancement(data.avancement);
    if (data.annonces) annonce(data.annonces);
    if (data.fin) finDuJuge(data.fin);
    if (data.bilan) termine(data.bilan);
  };
  eleve.onmessage = ({ data }) => {
    if (passage !== ce) return;
    // Une vue bornée de l'erreur standard, au plus dix fois par seconde.
    if (data.erreur) { ce.erreur = data.erreur; $('erreur').textContent = texteDuRelais(data.erreur); }
    if (data.fin) { ce.finEleve = data.fin; if (ce.finJuge) ditLaFinDuProgramme({ fin: data.fin }); }
  };
  juge.postMessage({ arguments: args, versEleve, duEleve });
  eleve.postMessage({ code: $('code').value, versJuge: duEleve, duJuge: versEleve });
}

// Ce que la lecture de l'échange dit sur le moment (un blocage, un calcul
// sans réponse), dans ses mots ; on attend encore : le bouton arrête.
function annonce(lignes) {
  const avant = $('blocage').textContent;
  $('blocage').textContent = (avant ? `${avant}\n` : '') + lignes.join('\n');
  $('blocage').hidden = false;
  dit('L\'échange ne progresse plus : voyez l\'avertissement.');
}

// Le juge fini (ou arrêté) : son journal et sa transcription. Le programme a
// une seconde pour finir à son tour, comme sous brevano-duel ; passé ce
// délai, il est arrêté. Arrêté avec le juge, il l'est sur-le-champ.
function finDuJuge(fin) {
  passage.finJuge = fin;
  $('journal').textContent = decode(fin.journal);
  const lien = $('transcription');
  if (lien.href) URL.revokeObjectURL(lien.href);
  lien.href = URL.createObjectURL(new Blob([fin.transcription], { type: 'text/plain' }));
  lien.hidden = false;
  if (passage.finEleve) return ditLaFinDuProgramme({ fin: passage.finEleve });
  if (fin.arrete) {
    passage.eleve.terminate();
    return ditLaFinDuProgramme({ fin: null });
  }
  const ce = passage;
  setTimeout(() => {
    if (passage !== ce || ce.finEleve || ce.finDite) return;
    ce.eleve.terminate();
    ditLaFinDuProgramme({ fin: null, apresLeJuge: true });
  }, 1000);
}

// Au juge, qui en tire le bilan : la fin du programme et son erreur standard.
function ditLaFinDuProgramme(programme) {
  if (passage.finDite) return;
  passage.finDite = true;
  passage.juge.postMessage({ programme: { ...programme, erreur: texteDuRelais(passage.erreur ?? { tete: '', queue: '', omis: 0 }),
    duree: (performance.now() - passage.debut) / 1000 } });
}

function termine(lignes) {
  const { finJuge, mode, noPartie, arrete } = passage;
  $('bilan').textContent = lignes.join('\n');
  $('avancement').value = $('avancement').max;
  if (arrete) {
    dit('Arrêté.');
    return finit(`Ce qui précède vient de l'exécution arrêtée à ${new Date().toLocaleTimeString('fr-FR')}.`);
  }
  const score = decode(finJuge.journal).split('\n').filter((l) => l.startsWith('SCORE TOTAL ')).pop();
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
  passage.eleve.terminate();
  for (const tube of passage.tubes) tube.interromps();
  $('arreter').disabled = true;
  dit('Arrêté.');
  const ce = passage;
  setTimeout(() => { if (passage === ce) abandonne(); }, 2000);
}

function abandonne() {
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
