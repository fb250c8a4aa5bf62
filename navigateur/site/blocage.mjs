// Le blocage d'un échange, vu de la page comme brevano-duel le voit sous
// Linux : le juge et le programme attendent chacun de lire l'autre (ou
// chacun d'écrire dans un tube plein), et plus un octet ne passe depuis 2 s.
// L'avertissement reprend les mots de brevano-duel.

const IMMOBILITE_MS = 2000;
const NB_STATIONS = 301;

// La progression du juge, tenue par son worker dans une mémoire partagée :
// lignes écrites, parties finies, lignes de la partie en cours, nombre annoncé.
export const LIGNES = 0, PARTIES = 1, LIGNES_DE_LA_PARTIE = 2, NOMBRE = 3;
export const nouvelleProgression = () => new Int32Array(new SharedArrayBuffer(4 * 4));

// « la question 6 sur 90601 (« 0 5 ») », « la partie 1 sur 1000, ronde 2 ».
export function ouEnEst(mode, progression) {
  const lignes = Atomics.load(progression, LIGNES), nombre = Atomics.load(progression, NOMBRE);
  if (lignes < 1) return '';
  if (mode >= 1 && mode <= 3) {
    const i = lignes - 2;  // la ligne d'ouverture, puis une question par ligne
    if (i < 0) return '';
    const texte = mode === 3 ? `${i}` : `${Math.floor(i / NB_STATIONS)} ${i % NB_STATIONS}`;
    return `la question ${i + 1} sur ${nombre} (« ${texte} »)`;
  }
  const partie = Math.min(Atomics.load(progression, PARTIES) + 1, nombre);
  const ronde = Math.min(Atomics.load(progression, LIGNES_DE_LA_PARTIE) + 1, 100);
  return `la partie ${partie} sur ${nombre}, ronde ${ronde}`;
}

function ceQuiEstAttendu(mode) {
  switch (mode) {
    case 1: return 'un nombre par question : 1 si les deux stations sont voisines, 0 sinon';
    case 2: return 'deux nombres par question : la distance, puis une station suivante';
    case 3: return 'un seul nombre par question en mode 3 : 1 si la station est terminale, 0 sinon';
    default: return 'deux nombres à chaque ronde : les stations des deux gendarmes';
  }
}

function avertissement(ou, mode, enEcriture) {
  const entre = ou ? ` (${ou})` : '';
  if (enEcriture) {
    return [`échange bloqué${entre} : le juge et votre programme écrivent chacun dans un tube plein que `
      + 'l\'autre ne lit plus : votre programme envoie plus de nombres que le juge n\'en lit. Le juge attend '
      + `${ceQuiEstAttendu(mode)}.`];
  }
  const jeu = mode < 1 || mode > 3;
  return [
    `échange bloqué : le juge attend ${jeu ? 'le coup des gendarmes' : 'la réponse'}${entre} et votre `
      + 'programme attend lui aussi de lire ; plus rien ne passe depuis 2 s.',
    `Le juge attend ${ceQuiEstAttendu(mode)}.`,
    'Première cause possible : la réponse est restée dans le tampon de sortie. Videz-le après chaque ligne :',
    '  C : fflush(stdout);   C++ : std::cout << std::endl; (ou << std::flush)',
    '  Python : print(..., flush=True)   Java : System.out.flush();',
    'Seconde cause possible : votre programme lit plus de nombres que la question n\'en contient, et attend le reste.',
    '(on continue d\'attendre : un programme lent n\'est pas bloqué ; le bouton Arrêter l\'interrompt)',
  ];
}

// Plus un octet depuis 5 s, le juge attend la réponse, et le programme
// n'attend ni de lire ni d'écrire : il calcule (un worker n'a pas d'autre
// façon de ne rien faire).
const CALCUL_MS = 5000;
const calculSansReponse = (ou) => [`votre programme calcule depuis 5 s sans répondre${ou ? ` (${ou})` : ''} : `
  + 'une boucle qui ne finit pas ?'];

// Regardé à intervalles réguliers : rend les lignes de l'avertissement la
// première fois que l'échange est bloqué, ou que le programme calcule sans
// répondre, null sinon.
export class GuetteurDeBlocage {
  constructor(mode, versEleve, duEleve, progression) {
    Object.assign(this, { mode, versEleve, duEleve, progression });
    this.octets = null;
    this.depuis = performance.now();
    this.signale = false;
  }

  observe() {
    const versEleve = this.versEleve.releve(), duEleve = this.duEleve.releve();
    const octets = `${versEleve.octets}/${duEleve.octets}`;
    const maintenant = performance.now();
    if (octets !== this.octets) {
      this.octets = octets;
      this.depuis = maintenant;
      return null;
    }
    if (this.signale || maintenant - this.depuis < IMMOBILITE_MS || versEleve.parti || duEleve.parti) return null;
    const calcule = duEleve.lecteurAttend && !versEleve.lecteurAttend && !duEleve.ecrivainAttend;
    if (calcule && !this.calculSignale && maintenant - this.depuis >= CALCUL_MS) {
      this.calculSignale = true;
      return calculSansReponse(ouEnEst(this.mode, this.progression));
    }
    const enLecture = versEleve.lecteurAttend && duEleve.lecteurAttend;
    const enEcriture = versEleve.ecrivainAttend && duEleve.ecrivainAttend;
    if (!enLecture && !enEcriture) return null;
    this.signale = true;
    return avertissement(ouEnEst(this.mode, this.progression), this.mode, !enLecture);
  }
}
