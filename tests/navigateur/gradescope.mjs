// Aperçu de ce qu'un élève voit d'un results.json de l'autograder : la note,
// la sortie générale, un bloc par test (nom, points, réussi ou non, sortie,
// visibilité) et le classement, mis en page comme la page de résultats de
// Gradescope, puis capturé dans Chromium sans tête. Ce n'est pas Gradescope :
// c'est ce que son results.json contient, tel qu'il le montre.
//   node gradescope.mjs <results.json> <image.png>
import { mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { chromium } from 'playwright-core';

const [resultats, image] = process.argv.slice(2);
const r = JSON.parse(readFileSync(resultats, 'utf8'));

const echappe = (texte) =>
  String(texte).replaceAll('&', '&amp;').replaceAll('<', '&lt;').replaceAll('>', '&gt;').replaceAll('"', '&quot;');
const VISIBILITES = {
  visible: '',
  hidden: 'caché aux élèves',
  after_due_date: 'visible après la date limite',
  after_published: 'visible après publication des notes',
};
const points = (x) => Number(x).toFixed(2).replace(/\.?0+$/, '');
const total = (r.tests ?? []).reduce((somme, t) => somme + (t.max_score ?? 0), 0);

const tests = (r.tests ?? []).map((t) => `
  <section class="test ${t.status === 'passed' ? 'reussi' : 'rate'}">
    <h3>${echappe(t.name)} <span class="points">(${points(t.score)}/${points(t.max_score)})</span></h3>
    ${VISIBILITES[t.visibility] ? `<p class="visibilite">${VISIBILITES[t.visibility]}</p>` : ''}
    <pre>${echappe(t.output ?? '')}</pre>
  </section>`).join('');
const classement = (r.leaderboard ?? []).map((l) =>
  `<tr><td>${echappe(l.name)}</td><td>${echappe(l.value)}</td><td>${l.order === 'asc' ? '↑' : '↓'}</td></tr>`).join('');

const page = `<!doctype html><meta charset="utf-8">
<style>
  body { font: 14px/1.4 system-ui, sans-serif; margin: 0; background: #f6f7f9; color: #1d2733; }
  header { background: #1d2733; color: white; padding: 14px 24px; font-size: 18px; }
  main { padding: 16px 24px; max-width: 980px; }
  .note { font-size: 22px; margin: 6px 0 12px; }
  pre { background: white; border: 1px solid #d9dde3; padding: 8px 10px; margin: 6px 0 0;
        white-space: pre-wrap; font: 12px/1.35 ui-monospace, monospace; }
  .test { background: white; border: 1px solid #d9dde3; border-left: 6px solid; margin: 12px 0; padding: 8px 12px; }
  .reussi { border-left-color: #2e8540; } .rate { border-left-color: #c0392b; }
  h3 { margin: 0; font-size: 15px; } .points { font-weight: normal; color: #4a5563; }
  .visibilite { margin: 2px 0 0; color: #8a6d00; font-size: 12px; }
  table { border-collapse: collapse; background: white; } td { border: 1px solid #d9dde3; padding: 4px 10px; }
</style>
<header>Résultats de l'autograder</header>
<main>
  <div class="note">Note de l'autograder : <b>${points(r.score)} / ${points(total)}</b></div>
  <pre>${echappe(r.output ?? '')}</pre>
  ${tests}
  ${classement ? `<h3>Classement</h3><table>${classement}</table>` : ''}
</main>`;

const dossier = mkdtempSync(join(tmpdir(), 'brevano-gradescope-'));
writeFileSync(join(dossier, 'resultats.html'), page);
const contexte = await chromium.launchPersistentContext(join(dossier, 'profil'), {
  executablePath: '/usr/bin/chromium', headless: true,
  args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync'],
  viewport: { width: 1000, height: 800 },
});
const onglet = await contexte.newPage();
await onglet.goto(pathToFileURL(join(dossier, 'resultats.html')).href, { waitUntil: 'load' });
await onglet.screenshot({ path: image, fullPage: true });
await contexte.close();
