#pragma once
// The mail window, which no menu opens: it composes a short message, and "Envoyer" hands it to
// the desktop's mail client as a mailto: link; the person sends it from there. Nothing leaves
// without "Envoyer", and never without a recipient.
#include <string>

#include "forms/forms.h"

namespace utilities {

class Mail : public forms::Form {
 public:
  static constexpr const char* FormName = "Mail";
  Mail();

  forms::Label& Label1;
  forms::TextBox& Text1;  // the recipient
  forms::Label& Label2;
  forms::TextBox& Text2;  // the subject
  forms::Label& Label3;
  forms::TextBox& Text3;           // the text
  forms::CommandButton& Command1;  // "Envoyer"

  void Command1_Click();
};

// The mailto: link of a message, its parts percent-encoded (UTF-8).
std::string mailtoLink(const std::string& to, const std::string& subject, const std::string& body);

}  // namespace utilities
