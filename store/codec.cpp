/*
 * Converts texts between the Windows-1252 code page and UTF-8 for the codec, and measures them in
 * code-page characters.
 */
#include "store/codec.h"

#include "base/codepage.h"

namespace store::codec_detail {

void decodeCodePageText(std::string& text, const char* stored, std::size_t width) {
  text = base::fromCp1252(std::string_view(stored, width));
}

std::size_t codeTextLength(std::string_view text) {
  std::size_t n = text.size();
  while (n > 0 && text[n - 1] == ' ') --n;
  // Counted after conversion because accented letters take several UTF-8 bytes: "Généa" is 7 bytes
  // but 5 characters.
  return base::toCp1252(text.substr(0, n)).size();
}

void encodeCodePageText(char* out, std::size_t width, const std::string& text) {
  const std::string bytes = base::toCp1252(text);
  const std::size_t n = std::min(bytes.size(), width);
  std::copy_n(bytes.data(), n, out);
  std::memset(out + n, ' ', width - n);
}

}  // namespace store::codec_detail
