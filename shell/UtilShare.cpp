// Util's links to the world outside the game: share sheet, problem-report
// mail, store pages.
#include "language/Idioma.h"
#include "platform/DesktopAddress.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Text.h"
#include "shell/AppParams.h"
#include "shell/IphoneId.h"
#include "shell/Platform.h"
#include "shell/Util.h"

namespace {
platform::AppInfo& app() { return platform::Engine::current().app(); }
struct OpenedUrl {
  std::string last;
};
}  // namespace

std::string& Util::lastOpenedUrl() { return platform::Engine::current().state().get<OpenedUrl>().last; }

bool Util::openUrl(const std::string& url) {
  lastOpenedUrl() = url;
  if (platform::Engine::current().backend().openUrl(url)) return true;
  platform::Log::warning("Could not open " + url);
  return false;
}

void Util::sendMail(const std::string& subject, const std::string& body, platform::Component* host) {
  std::string to = AppParams::config("supportMail");
  if (openUrl("mailto:" + to + "?subject=" + MyEscapeURL(subject) + "&body=" + MyEscapeURL(body))) return;
  // No mail program: the player can paste the report into any mail.
  std::string plain = to + "\n" + subject + "\n\n" + platform::text::replaceAll(body, "\r\n", "\n");
  bool copied = platform::Engine::current().backend().setClipboardText(plain);
  showToast(host, Idioma::getText(copied ? "correo_copiado" : "correo_no_abierto"), 3.5);
}

// Works byte by byte, so a UTF-8 letter of two bytes becomes two escapes: "ñ" gives "%C3%B1". "a
// b+c" gives "a%20b%2Bc".
std::string Util::MyEscapeURL(const std::string& url) {
  // Form-data escaping, then "+" (a blank) becomes "%20" so mail programs show blanks.
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  // The bytes are read as unsigned because a negative value would index before the start of hex
  // below.
  for (unsigned char c : url) {
    bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                 c == '_' || c == '.' || c == '!' || c == '*' || c == '(' || c == ')';
    if (plain) out.push_back(static_cast<char>(c));
    else if (c == ' ') out.push_back('+');
    else {
      out.push_back('%');
      out.push_back(hex[c >> 4]);
      out.push_back(hex[c & 15]);
    }
  }
  // A plus sign in the input has already become "%2B", so each "+" left here stands for a blank.
  return platform::text::replaceAll(out, "+", "%20");
}

void Util::SendEmail(platform::Component* host) { SendEmail("", host); }

void Util::SendEmail(const std::string& txtAdd, platform::Component* host) {
  std::string body = txtAdd + "\r\n" + app().identifier() + "\r\n" + Idioma::getIdioma() + "\r\n\r\n--- " +
                     app().productName() + " " + app().version() + " ---\r\n\r\n";
  sendMail("Game bugs", body, host);
}

void Util::ReportQuestion(const std::string& question, const std::string& answer, platform::Component* host) {
  // The banks carry no question ids: the text itself names the question.
  std::string subject = Idioma::getText("reportar_asunto") + " - " + app().productName();
  std::string body = Idioma::getText("reportar_cuerpo") + "\r\n\r\n" + Idioma::getText("reportar_pregunta_mail") + ": " +
                     question + "\r\n" + Idioma::getText("reportar_respuesta_mail") + ": " + answer + "\r\n" +
                     Idioma::getText("reportar_idioma_mail") + ": " + Idioma::getIdioma() + "\r\n\r\n--- " +
                     app().productName() + " " + app().version() + " ---\r\n\r\n";
  sendMail(subject, body, host);
}

void Util::goToRateApp() { goToRateApp(app().identifier()); }
void Util::goToRateThisApp() { goToRateApp(); }

void Util::goToRateApp(const std::string& pakage) {
  if (Platform::isAndroid()) openUrl("market://details?id=" + pakage);
  else if (Platform::isIPhone())
    openUrl("itms-apps://" + AppParams::config("stores.iosHost") + "/app/id" + IphoneId::getIphoneId(pakage));
  else openUrl("market://details?id=" + pakage);  // the store's web page of that very game
}

void Util::goToMyAPPs() {
  if (Platform::isAndroid()) openUrl("market://search?q=pub:Vorla+Games");
  else if (Platform::isIPhone()) openUrl(AppParams::config("stores.iosDeveloperPage"));
  else openUrl("market://search?q=pub:Vorla+Games");  // the maker's games only
}

std::string Util::getDownloadLink() {
  if (Platform::isIPhone())
    return AppParams::config("stores.iosWeb") + "/app/id" + IphoneId::getIphoneId(app().identifier());
  std::string web = AppParams::config("stores.androidWeb");
  // The path added below starts with a slash, so one at the end of the configured address is
  // dropped to avoid a double one.
  if (!web.empty() && web.back() == '/') web.pop_back();
  return web + "/store/apps/details?id=" + app().identifier();
}

void Util::share(platform::Component* host) {
  // The translated text carries the placeholder "#appname", filled in before the other overload
  // appends the download link.
  share(platform::text::replaceAll(Idioma::getText("compartir_punts"), "#appname", app().productName()), host);
}

void Util::share(const std::string& txt, platform::Component* host) {
  std::string shared = txt + " " + getDownloadLink();
  if (Platform::isAndroid() || Platform::isIPhone()) {
    platform::Log::info("share: " + shared);
    return;
  }
  if (platform::Engine::current().backend().shareText(shared)) return;
  // No share sheet (a desktop): the text goes to the clipboard, to paste
  // wherever the player wants it.
  bool copied = platform::Engine::current().backend().setClipboardText(shared);
  showToast(host, Idioma::getText(copied ? "compartir_copiado" : "compartir_no_copiado"), 2.5);
}

bool Util::isAppIsntalled(const std::string& package) {
  if (!Platform::isAndroid()) return false;
  platform::Log::info(" ********LaunchOtherApp ");
  (void)package;
  return false;  // no package manager on this platform
}

bool Util::openWebLink(const std::string& url) {
  // A blank or control character anywhere refuses it before anything else
  // reads it (a line break could start a second address for the opener).
  if (platform::hasBlankOrControl(url)) {
    platform::Log::warning("Link not opened, it holds a blank or a control character");
    return false;
  }
  std::string scheme = platform::text::toLower(url.substr(0, url.find(':')));
  bool web = (scheme == "http" || scheme == "https") && platform::text::startsWith(url.substr(scheme.size()), "://") &&
             url.size() > scheme.size() + 3;
  if (!web) {
    platform::Log::warning("Link not opened, not a web address: " + url);
    return false;
  }
  openUrl(url);
  return true;
}
