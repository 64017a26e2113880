/*
 * Shows a small message form and turns its contents into a mailto: link for the desktop to open.
 * The constructor fixes the subject and the text, so the recipient is the one part a person types.
 * The button's handler checks it, builds the link and reports a failure to open it.
 */
#include "utilities/mail.h"

#include <cctype>
#include <cstdio>

#include "base/convert.h"

namespace utilities {

namespace {

constexpr const char* kTitle = "Courrier";

// Letters, digits and "-._~" stay; "@" too in an address; every other byte is %XX.
std::string encoded(const std::string& s, bool address) {
  std::string out;
  for (const char byte : s) {
    // isalnum is defined for unsigned char values, and a byte of an accented letter may be
    // negative as a plain char. In UTF-8 "é" is two bytes and becomes %C3%A9.
    const auto c = static_cast<unsigned char>(byte);
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~' || (address && c == '@')) {
      out += static_cast<char>(c);
    } else {
      // Room for the percent sign, two hexadecimal digits and the closing zero.
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      out += hex;
    }
  }
  return out;
}

}  // namespace

// Each part is encoded before joining, so a "&" or "?" inside it cannot pass for one of the link's
// separators: "a&b" travels as "a%26b".
std::string mailtoLink(const std::string& to, const std::string& subject, const std::string& body) {
  return "mailto:" + encoded(to, true) + "?subject=" + encoded(subject, false) +
         "&body=" + encoded(body, false);
}

Mail::Mail()
    : forms::Form(FormName),
      Label1(add<forms::Label>("Label1")),
      Text1(add<forms::TextBox>("Text1")),
      Label2(add<forms::Label>("Label2")),
      Text2(add<forms::TextBox>("Text2")),
      Label3(add<forms::Label>("Label3")),
      Text3(add<forms::TextBox>("Text3")),
      Command1(add<forms::CommandButton>("Command1")) {
  setCaption("Kelvane - TELMARO - Courrier");
  move(0, 0, 6135, 3375);
  Label1.setCaption("Destinataire");
  Label1.move(120, 180, 1335, 255);
  Text1.move(1560, 120, 4455, 315);
  Label2.setCaption("Objet");
  Label2.move(120, 600, 1335, 255);
  Text2.move(1560, 540, 4455, 315);
  Text2.setText("Un petit bonjour");
  Label3.setCaption("Message");
  Label3.move(120, 1020, 1335, 255);
  Text3.move(1560, 960, 4455, 1455);
  Text3.multiLine = true;
  Text3.setText("Salut.");
  // The message itself is fixed.
  Text2.locked = true;
  Text3.locked = true;
  Command1.setCaption("Envoyer");
  Command1.move(4560, 2640, 1455, 495);
  Command1.onClick = [this] { Command1_Click(); };
}

void Mail::Command1_Click() {
  // Trimmed first, so a recipient made of blanks counts as empty.
  const std::string to = base::trim(Text1.text());
  if (to.empty()) {
    forms::MsgBox("Veuillez renseigner l'adresse du destinataire", forms::mb::Critical, kTitle);
    Text1.SetFocus();
    return;
  }
  // Captures nothing, so it stays valid even if it is called after this method has returned.
  const auto notOpened = [] {
    forms::MsgBox("Le logiciel de courrier n'a pas pu être ouvert", forms::mb::Critical, kTitle);
  };
  if (!forms::rt().openDocument(mailtoLink(to, Text2.text(), Text3.text()), notOpened)) notOpened();
}

FORMS_REGISTER(Mail);

}  // namespace utilities
