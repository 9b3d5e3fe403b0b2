/*
 * Builds the status object the page shows about versions, blocking, feed messages and OCR, from
 * the stored status file and the current time in epoch seconds. huidige_status reads the file and
 * hands it, with the clock and the OCR info, to bouw_status. That function takes the feed's "info"
 * object, derives the version fields, a blocking reason and the visible messages, then lays the
 * OCR fields over the result. verberg_bericht writes hidden texts back through wijzig_status, and
 * messages skips those texts on later builds, so both cut texts to the same length. status_script
 * turns the object into a line of script for the page.
 */
#include "status/huidige_status.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <optional>
#include <set>
#include <vector>

#include "json/exact_json.h"
#include "ocr/ocr_service.h"
#include "text/http_date.h"
#include "text/utf8.h"
#include "update/status_file.h"
#include "update/veilige_link.h"
#include "update/versie.h"

namespace verhulzen {

namespace {

// Messages are cut to this many code points both when shown and when hidden, so a hidden text
// matches the shown one.
constexpr std::size_t kMessageLength = 300;
constexpr std::size_t kNoteLength = 500;
constexpr std::size_t kMaxMessages = 10;
constexpr std::size_t kMaxHidden = 50;
// One hour in seconds: a clock up to this far behind the server's last time is still accepted.
constexpr double kClockSlack = 3600;

// Returns a shared null value for a missing key, so callers can test types without checking for
// the end iterator.
const Json& member(const Json& object, const char* key) {
  static const Json missing;
  const auto found = object.find(key);
  return found == object.end() ? missing : *found;
}

// A version field of the feed, or a missing value when it holds no version: one that
// is neither text nor number, or a number beyond a double's range (1E400, -1E400),
// counts as absent, as other unreadable fields do.
const Json& version_member(const Json& info, const char* key) {
  static const Json missing;
  const Json& value = member(info, key);
  if (value.is_string()) return value;
  if (const auto number = number_value(value); number && std::isfinite(*number)) return value;
  return missing;
}

// True when the app's own version compares below the given one; versie decides the order.
bool lower_than_app(const Json& version) { return versie(APP_VERSION) < versie(version); }

// Parses between min and max ASCII digits into an int; any other character or length gives
// nothing. With max at most four here the value cannot overflow, and "07" with bounds 1..2 gives
// 7.
std::optional<int> digits(std::string_view text, std::size_t min, std::size_t max) {
  if (text.size() < min || text.size() > max) return std::nullopt;
  int value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

// Local midnight at the start of a "YYYY-M-D" date in the first ten characters.
std::optional<double> start_of_day(const Json& expires) {
  // Only the first ten code points count, so a time after the date is ignored; the day is whatever
  // follows the second dash within them.
  const std::string text = first_code_points(text_of(expires), 10);
  const std::size_t first = text.find('-');
  const std::size_t second = first == std::string::npos ? first : text.find('-', first + 1);
  if (second == std::string::npos) return std::nullopt;
  const auto year = digits(std::string_view(text).substr(0, first), 4, 4);
  const auto month = digits(std::string_view(text).substr(first + 1, second - first - 1), 1, 2);
  const auto day = digits(std::string_view(text).substr(second + 1), 1, 2);
  if (!year || !month || !day) return std::nullopt;
  const std::chrono::year_month_day date{std::chrono::year(*year), std::chrono::month(*month),
                                         std::chrono::day(*day)};
  // Rejects days a month lacks, such as day 30 of month 2, before mktime could roll them into the
  // next month.
  if (!date.ok()) return std::nullopt;
  std::tm local{};
  local.tm_year = *year - 1900;
  local.tm_mon = *month - 1;
  local.tm_mday = *day;
  // -1 lets mktime decide whether summer time applies on that day.
  local.tm_isdst = -1;
  const std::time_t midnight = std::mktime(&local);
  if (midnight == static_cast<std::time_t>(-1)) return std::nullopt;
  return static_cast<double>(midnight);
}

// Returns the reason the app must be blocked, or nothing. A packaged run checks only
// store_min_required. Otherwise the checks run in order: a clock more than an hour behind
// server_ts, then more than a WEEK since the last check (falling back to the first start, or to
// now when neither is stored), then min_required.
std::optional<const char*> blocking_reason(const Json& s, const Json& info, double nu, bool store) {
  if (store) {
    const Json& minimum = version_member(info, "store_min_required");
    if (!is_empty(minimum) && lower_than_app(minimum)) return "update";
    return std::nullopt;
  }
  if (const auto server_ts = status_time(s, "server_ts");
      server_ts && nu < *server_ts - kClockSlack) {
    return "klok";
  }
  const double laatst =
      status_time(s, "gecontroleerd").value_or(status_time(s, "eerste_start").value_or(nu));
  if (nu - laatst > WEEK) return "offline";
  const Json& minimum = version_member(info, "min_required");
  if (!is_empty(minimum) && lower_than_app(minimum)) return "update";
  return std::nullopt;
}

// Non-array values and non-string entries are ignored.
std::set<std::string> hidden_texts(const Json& s) {
  std::set<std::string> hidden;
  const Json& verborgen = member(s, "verborgen");
  if (!verborgen.is_array()) return hidden;
  for (const Json& text : verborgen) {
    if (text.is_string()) hidden.insert(text.get<std::string>());
  }
  return hidden;
}

// Keeps up to kMaxMessages entries, and skipped ones do not count toward that limit. A message
// with an expires field is dropped from local midnight of that day on, and also when the field
// cannot be read as a date. A url that veilige_link refuses becomes null.
Json messages(const Json& s, const Json& info, double nu) {
  Json result = Json::array();
  const Json& berichten = member(info, "berichten");
  if (!berichten.is_array()) return result;
  const std::set<std::string> hidden = hidden_texts(s);
  for (const Json& entry : berichten) {
    if (result.size() == kMaxMessages) break;
    if (!entry.is_object() || !member(entry, "message").is_string()) continue;
    std::string message =
        first_code_points(member(entry, "message").get<std::string>(), kMessageLength);
    if (hidden.contains(message)) continue;
    if (const Json& expires = member(entry, "expires"); !is_empty(expires)) {
      const auto expiry = start_of_day(expires);
      if (!expiry || nu >= *expiry) continue;
    }
    const auto url = veilige_link(member(entry, "url"));
    result.push_back(
        Json{{"message", std::move(message)}, {"url", url ? Json(*url) : Json(nullptr)}});
  }
  return result;
}

// Null for an empty value, otherwise its text cut to length code points.
Json text_or_null(const Json& value, std::size_t length) {
  if (is_empty(value)) return nullptr;
  return first_code_points(text_of(value), length);
}

}  // namespace

Json bouw_status(const Json& s, double nu, bool store, const Json& ocr) {
  const Json& stored = member(s, "info");
  const Json info = stored.is_object() ? stored : Json::object();
  const Json& version = version_member(info, "version");
  const auto download = veilige_link(member(info, "download_url"));
  const auto reason = blocking_reason(s, info, nu, store);

  Json status{
      {"versie", APP_VERSION},
      {"laatste", is_empty(version) ? Json(nullptr) : Json(text_of(version))},
      {"nieuwer", !store && !is_empty(version) && lower_than_app(version)},
      {"notitie", store ? Json(nullptr) : text_or_null(member(info, "notes"), kNoteLength)},
      {"download", store ? std::string(STORE_URL) : download.value_or(std::string(DOWNLOAD_URL))},
      {"store", store},
      {"blokkeer", reason ? Json(*reason) : Json(nullptr)},
      {"berichten", messages(s, info, nu)},
  };
  // OCR fields overwrite any earlier key of the same name.
  for (const auto& [key, value] : ocr.items()) status[key] = value;
  return status;
}

// When the OCR service throws, the page is told there is no OCR and no language.
Json ocr_info() {
  try {
    return ocr_service::info();
  } catch (const std::exception&) {
    return Json{{"ocr", false}, {"taal", nullptr}};
  }
}

Json huidige_status(const Config& config) {
  const Json s = lees_status(config.STATUS);
  return bouw_status(s, epoch_seconds_now(), config.STORE, ocr_info());
}

void verberg_bericht(const Config& config, std::string_view tekst) {
  wijzig_status(config.STATUS, [&](Json& s) {
    std::set<std::string> hidden = hidden_texts(s);
    hidden.insert(first_code_points(tekst, kMessageLength));
    // A set is sorted by bytes, which for UTF-8 is the order of code points.
    std::vector<std::string> kept(hidden.begin(), hidden.end());
    // Beyond kMaxHidden the texts that sort first are dropped: with 51 texts, the lowest one goes
    // and the 50 highest stay.
    if (kept.size() > kMaxHidden) kept.erase(kept.begin(), kept.end() - kMaxHidden);
    s["verborgen"] = kept;
  });
}

std::string status_script(const Json& status) {
  return "window.ANON_STATUS = " + write_json(status) + ";\n";
}

}  // namespace verhulzen
