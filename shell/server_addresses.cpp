/*
 * Reads the web and member addresses from the first settings packet whose CFG value is
 * kCfgAddresses. It also builds the lost-password page address from the member address.
 */
#include "shell/server_addresses.h"

#include "platform/core/text.h"
#include "session/protocol.h"

namespace yul {

namespace {

// Settings texts come back with "%" turned into "％"; an address needs its
// escapes as written.
std::string AddressText(const std::u16string& value) {
  std::u16string text = value;
  for (auto& c : text) {
    // U+FF05 is the fullwidth percent sign. Turning it back to '%' lets an escape such as "%20" in
    // the address work again.
    if (c == u'\uFF05') c = u'%';
  }
  return Utf16ToUtf8(text);
}

}  // namespace

ServerAddresses ReadServerAddresses(const PacketList& settings) {
  ServerAddresses a;
  for (const auto& p : settings) {
    // Null packets and packets with another CFG value are skipped. The break below stops at the
    // first match, so a later matching packet is never read.
    if (!p || p->GetIntValue(tag::CFG, 0) != kCfgAddresses) continue;
    const std::u16string web = p->GetValue(tag::WEB, u"");
    const std::u16string member = p->GetValue(tag::MEMBER, u"");
    // An empty or missing field leaves that address at kDefaultServerAddress.
    if (!web.empty()) a.web = AddressText(web);
    if (!member.empty()) a.member = AddressText(member);
    break;
  }
  return a;
}

std::string LostPasswordUrl(const std::string& memberBase) {
  std::string url = memberBase;
  while (!url.empty() && url.back() == '/') url.pop_back();
  return url + "/member/lost.aspx";
}

}  // namespace yul
