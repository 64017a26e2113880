#!/usr/bin/env bash
# The user manual as built: a PDF that a viewer reads, opening on its table of contents, with a
# chapter for the main window and for every module, each in the contents and in the outline (the
# bookmarks beside the pages) at the page where it begins, and the pictures of the windows in it.
#   check_manual.sh MANUAL.pdf
set -euo pipefail
pdf=$1
pdfinfo "$pdf" >/dev/null || { echo "not a readable PDF: $pdf"; exit 1; }
text=$(pdftotext -layout "$pdf" -)
contents=$(pdftotext -f 1 -l 2 "$pdf" -)
outline=$(pdftohtml -xml -i -stdout -q "$pdf" | sed -n '/<outline>/,$p')
status=0
grep -q "^Table des matières" <<<"$contents" || { echo "no table of contents on the first page"; status=1; }
[ -n "$outline" ] || { echo "no outline"; status=1; }
for title in "Manuel d'utilisation" "La fenêtre principale et l'agenda" \
             "Identification : le registre des bovins" "Mouvements : les lots" \
             "Reproduction : chaleurs" "Sanitaire : interventions" "Lait : contrôles laitiers" \
             "Viande : pesées et croissance" "Les rendez-vous" "Propositions : listes de référence" \
             "Les petits outils" "Ce que le logiciel refuse" "Petit lexique" \
             "Démarrer" "Le premier jour, pas à pas" "Le vêlage et le veau" \
             "Les délais d'attente et le carnet sanitaire" "Saisir un contrôle" \
             "Sauvegardes"; do
  grep -qF "$title" <<<"$text" || { echo "missing chapter: $title"; status=1; }
  grep -qF "$title" <<<"$contents" || { echo "not in the contents: $title"; status=1; }
  # The outline's entry, and the page it opens on, which shows the title.
  item=$(grep -F "$title" <<<"$outline" | head -1 || true)
  page=$(sed -n 's/.*page="\([0-9]*\)".*/\1/p' <<<"$item")
  if [ -z "$page" ]; then
    echo "not in the outline: $title"; status=1
  elif ! pdftotext -f "$page" -l "$page" "$pdf" - | tr '\n' ' ' | grep -qF "$title"; then
    echo "the outline opens $title on page $page, which does not show it"; status=1
  fi
done
pictures=$(pdfimages -list "$pdf" | tail -n +3 | wc -l)
[ "$pictures" -ge 15 ] || { echo "only $pictures pictures of windows"; status=1; }
exit $status
