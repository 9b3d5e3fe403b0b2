#include "shell/single_instance.h"

#include <chrono>
#include <cmath>
#include <filesystem>
#include <limits>
#include <stdexcept>
#include <thread>

#include "platform/environment.h"
#include "platform/files.h"
#include "platform/http_client.h"
#include "platform/process.h"
#include "platform/session_lock.h"
#include "platform/socket_owner.h"
#include "shell/browser.h"
#include "shell/main_flow.h"
#include "shell/profile.h"
#include "text/ascii_text.h"
#include "text/utf8.h"

namespace verhulzen {
namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

constexpr int kPogingen = 10;
constexpr auto kPauze = 300ms;
constexpr std::chrono::milliseconds kProbe{1000};
// The longest a start-up takes before it writes its record: the wait for its update
// check, and a little for removing old profiles and starting the server.
constexpr auto kOpstartduur = UPDATE_WACHTTIJD + 4s;
constexpr const char* kNietBereikbaar =
    "Drovel Verhulzen draait al, maar reageert niet. Herstart de pc of be\xC3\xABindig het via "
    "Taakbeheer.";
constexpr const char* kNogAanHetStarten =
    "Drovel Verhulzen wordt nog gestart. Wacht een ogenblik en start het dan opnieuw.";

// How one attempt of the hand-over ended.
enum class Poging {
  overgedragen,
  // The record is missing or names no running instance of this user: the holder of
  // the guard is still starting, or the record is left from an earlier run.
  geen_instantie,
  // The instance the record names runs, but did not answer or got no window.
  reageert_niet,
};

// One GET with a time-out, redirects followed: true for an answer below 400.
bool antwoordt(const std::string& url) {
  platform::HttpRequest verzoek;
  verzoek.url = url;
  verzoek.local = true;
  verzoek.connect_timeout = kProbe;
  verzoek.idle_timeout = kProbe;
  verzoek.body_limit = 0;
  const auto uitkomst = platform::http_request(verzoek);
  const auto* antwoord = std::get_if<platform::HttpResponse>(&uitkomst);
  return antwoord != nullptr && antwoord->status > 0 && antwoord->status < 400;
}

// The process id of an instance record; nothing when it has none that can be one.
std::optional<std::uint32_t> pid_uit_record(const Json& record) {
  const auto pid = record.find("pid");
  if (pid == record.end() || !pid->is_number_unsigned()) return std::nullopt;
  const auto waarde = pid->get<unsigned long long>();
  if (waarde == 0 || waarde > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
  return static_cast<std::uint32_t>(waarde);
}

// One attempt of the hand-over. Only a record of a running instance counts: the
// process it names runs as this user and is the one listening on its port. A
// record left behind by a run that was killed names a port that anyone may have
// taken since, and a page there could pass for ours.
Poging overdragen(const Config& config) {
  const auto tekst = platform::read_file(config.INSTANCE);
  if (!tekst) return Poging::geen_instantie;
  const auto record = read_json(*tekst);
  if (!record) return Poging::geen_instantie;
  const auto poort = poort_uit_record(*record);
  const auto pid = pid_uit_record(*record);
  if (!poort || !pid || *poort < 1 || *poort > 65535) return Poging::geen_instantie;
  fs::path profiel = config.PROFIEL_DIR;
  if (const auto p = record->find("profiel");
      p != record->end() && p->is_string() && !p->get_ref<const std::string&>().empty()) {
    profiel = path_from_utf8(p->get_ref<const std::string&>());
  }
  // No running instance names a profile elsewhere: such a record was put there by
  // someone else, and the window would create or narrow a folder outside the data folder.
  if (!is_eigen_profiel(config.PROFIELEN, profiel)) return Poging::geen_instantie;
  if (!platform::listens_as_own_user(*pid, static_cast<std::uint16_t>(*poort))) {
    return Poging::geen_instantie;
  }
  const std::string url = "http://127.0.0.1:" + std::to_string(*poort) + "/";
  if (!antwoordt(url)) return Poging::reageert_niet;

  if (const auto browser = _browser()) {
    try {
      _app_venster(*browser, url, profiel);
    } catch (const std::exception&) {
      return Poging::reageert_niet;
    }
  } else {
    platform::open_default_browser(url);
  }
  return Poging::overgedragen;
}

}  // namespace

std::string guard_naam(const Config& config) {
  return std::string("Local\\DrovelVerhulzen") + (config.PAKKET ? "-Store" : "");
}

std::optional<long long> poort_uit_record(const Json& record) {
  if (!record.is_object()) throw std::runtime_error("instance.json bevat geen object");
  const auto poort = record.find("port");
  if (poort == record.end()) return std::nullopt;
  // Beyond these bounds no port can answer; the attempt fails like a refused one.
  constexpr double kGrens = 1e15;
  if (poort->is_number_integer() || poort->is_boolean()) {
    if (poort->is_number_unsigned()) {
      const auto waarde = poort->get<unsigned long long>();
      return waarde > static_cast<unsigned long long>(kGrens) ? std::nullopt
                                                              : std::optional<long long>(waarde);
    }
    return poort->get<long long>();
  }
  if (poort->is_number_float()) {
    const double waarde = std::trunc(poort->get<double>());
    if (!std::isfinite(waarde) || std::fabs(waarde) > kGrens) return std::nullopt;
    return static_cast<long long>(waarde);
  }
  if (poort->is_string()) {
    const std::string_view cijfers = trim(poort->get_ref<const std::string&>());
    if (!all_digits(cijfers) || cijfers.size() > 15) return std::nullopt;
    return std::stoll(std::string(cijfers));
  }
  throw std::runtime_error("instance.json heeft een poort van een onbekend type");
}

std::optional<int> _single_instance(const Config& config) {
  if (non_empty(platform::environment_variable("VERHULZEN_DATA_DIR"))) return std::nullopt;
  const std::string naam = guard_naam(config);
  if (!platform::create_session_lock(naam, config.DATA_DIR).already_exists) return std::nullopt;
  // A holder that is still starting writes its record only once it serves: it is
  // waited for as long as a start-up may take.
  const auto opgeven = std::chrono::steady_clock::now() + kOpstartduur;
  Poging laatste = Poging::geen_instantie;
  for (int poging = 1;; ++poging) {
    laatste = overdragen(config);
    if (laatste == Poging::overgedragen) return 0;
    if (poging >= kPogingen && std::chrono::steady_clock::now() >= opgeven) break;
    std::this_thread::sleep_for(kPauze);
    // A holder that has ended meanwhile leaves the guard, and the start, to this one.
    if (!platform::create_session_lock(naam, config.DATA_DIR).already_exists) return std::nullopt;
  }
  _melding(laatste == Poging::reageert_niet ? kNietBereikbaar : kNogAanHetStarten);
  return 1;
}

}  // namespace verhulzen
