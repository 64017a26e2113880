// The mail window: nothing leaves at its opening; "Envoyer" hands the message to the desktop's
// mail client, never without a recipient.
#include <gtest/gtest.h>

#include "tests/unit/app/program_fixture.h"
#include "utilities/mail.h"

namespace {

// Drives the mail window through the forms runtime and checks the links recorded in
// frontend_.opened. Each window test calls open() first, which starts the program and shows the
// form, then types and clicks; the link encoding is tested directly, with no window.
class MailWindow : public ProgramTest {
 protected:
  utilities::Mail& open() {
    start(base::Date{2024, 3, 15});
    forms::rt().form("Mail").Show();
    return forms::rt().form<utilities::Mail>();
  }
};

TEST_F(MailWindow, SendsOnlyWithEnvoyerAndARecipient) {
  auto& mail = open();
  EXPECT_TRUE(frontend_.opened.empty());
  EXPECT_EQ(mail.Text1.text(), "");
  EXPECT_EQ(mail.Text2.text(), "Un petit bonjour");
  EXPECT_EQ(mail.Text3.text(), "Salut.");

  // Text1 is still empty here, so the click must add no link; the count of 1 below then belongs to
  // the second click alone.
  forms::rt().click(mail.Command1);
  ASSERT_FALSE(forms::rt().messageBoxes().empty());
  EXPECT_EQ(forms::rt().messageBoxes().back().text, "Veuillez renseigner l'adresse du destinataire");
  EXPECT_TRUE(frontend_.opened.empty());

  forms::rt().typeText(mail.Text1, "eleveur@exemple.fr");
  forms::rt().click(mail.Command1);
  ASSERT_EQ(frontend_.opened.size(), 1u);
  EXPECT_EQ(frontend_.opened[0], "mailto:eleveur@exemple.fr?subject=Un%20petit%20bonjour&body=Salut.");
  EXPECT_EQ(frontend_.started[0].first, forms::Program::MailClient);
}

TEST_F(MailWindow, AMissingMailClientIsSaid) {
  auto& mail = open();
  frontend_.canOpen = false;
  forms::rt().typeText(mail.Text1, "eleveur@exemple.fr");
  // Counted just before the click, so that exactly one new message is required whatever was shown
  // earlier.
  const auto before = forms::rt().messageBoxes().size();
  forms::rt().click(mail.Command1);
  ASSERT_EQ(forms::rt().messageBoxes().size(), before + 1);
  EXPECT_EQ(forms::rt().messageBoxes().back().text, "Le logiciel de courrier n'a pas pu être ouvert");
}

TEST(MailLink, EncodesWhatALinkCannotHold) {
  // Escapes work on UTF-8 bytes: é is C3 A9 and gives %C3%A9. The address keeps its @, while &, =
  // and ? in the fields are escaped so they cannot split the query.
  EXPECT_EQ(utilities::mailtoLink("zoé@ferme.fr", "Vêlage & soins", "a=b?\r\nc"),
            "mailto:zo%C3%A9@ferme.fr?subject=V%C3%AAlage%20%26%20soins&body=a%3Db%3F%0D%0Ac");
}

}  // namespace
