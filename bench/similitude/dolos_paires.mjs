// Le pair Dolos du banc des similitudes : lit sur l'entrée un JSON
// { "langage": "c", "fichiers": [...], "depart": "chemin" ou null } et écrit
// une ligne « a<TAB>b<TAB>similarité » par paire de fichiers.
import { Dolos } from "@dodona/dolos-lib";
import { readFileSync } from "node:fs";

const demande = JSON.parse(readFileSync(0, "utf8"));
const dolos = new Dolos({ language: demande.langage });
const rapport = await dolos.analyzePaths(demande.fichiers, demande.depart ?? undefined);
for (const paire of rapport.allPairs()) {
  console.log(`${paire.leftFile.path}\t${paire.rightFile.path}\t${paire.similarity}`);
}
