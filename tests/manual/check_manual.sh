#!/usr/bin/env bash
# The user manual as built: a PDF that a viewer reads, a chapter for the main window and for every
# module, and the pictures of the windows in it.
#   check_manual.sh MANUAL.pdf
set -euo pipefail
pdf=$1
pdfinfo "$pdf" >/dev/null || { echo "not a readable PDF: $pdf"; exit 1; }
text=$(pdftotext -layout "$pdf" -)
status=0
for title in "Manuel d'utilisation" "Démarrer" "La fenêtre principale et l'agenda" \
             "Identification : le registre des bovins" "Mouvements : les lots" \
             "Reproduction : chaleurs" "Sanitaire : interventions" "Lait : contrôles laitiers" \
             "Viande : pesées et croissance" "Les rendez-vous" "Propositions : listes de référence" \
             "Les petits outils" "Ce que le logiciel refuse"; do
  grep -qF "$title" <<<"$text" || { echo "missing chapter: $title"; status=1; }
done
pictures=$(pdfimages -list "$pdf" | tail -n +3 | wc -l)
[ "$pictures" -ge 10 ] || { echo "only $pictures pictures of windows"; status=1; }
exit $status
