#include "ui/save_failure.h"

#include "forms/runtime.h"

namespace ui {

std::string NotSavedText(const store::WriteResult& result, const std::string& detail) {
  std::string text = "ENREGISTREMENT IMPOSSIBLE\rLe fichier " + result.file() +
                     " n'a pas été enregistré : " + result.reason() + ".";
  if (!detail.empty()) text += "\r" + detail;
  return text;
}

bool Saved(const store::WriteResult& result, const std::string& detail) {
  if (result.ok()) return true;
  forms::MsgBox(NotSavedText(result, detail), forms::mb::Critical, "TELMARO");
  return false;
}

}  // namespace ui
