/*
 * Turns JSON values of vectors, rotations, colours, curves and gradients into engine values, and
 * words the messages for unknown or missing fields and for references to the wrong type. A codec
 * first checks the shape of the JSON, then its numbers, and assigns its target last, so a value
 * that was refused leaves the target as it was. Problems go to the FieldReader instead of being
 * thrown or returned. Scopes opened with Enter place an error at the list element or member that
 * caused it, and lists carry on past a bad key so that one load can report several.
 */
#include "platform/data/FieldCodec.h"

#include <algorithm>
#include <cctype>

namespace platform {
namespace {

// Levenshtein distance that ignores letter case, kept in one row instead of a full table: after
// pass i, row[j] is the cost of turning the first i characters of a into the first j of b. "sped"
// against "Speed" gives 1, for the one added letter.
std::size_t EditDistance(std::string_view a, std::string_view b) {
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      // Saved before row[j] is overwritten, because the next column needs this old value as its
      // diagonal.
      const std::size_t above = row[j];
      const bool same =
          std::tolower(static_cast<unsigned char>(a[i - 1])) == std::tolower(static_cast<unsigned char>(b[j - 1]));
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

// Reports nothing itself: the caller knows which form to name in the message. On false, out may
// already be partly filled, so callers read into a local array.
bool ReadNumbers(const Json& value, std::span<float> out) {
  if (!value.is_array() || value.size() != out.size()) return false;
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (!value[i].is_number()) return false;
    out[i] = value[i].get<float>();
  }
  return true;
}

// Reports each number of the list too large for a float, which would turn into infinity; true
// when there is none.
bool FitFloats(FieldReader& reader, const Json& list) {
  bool fit = true;
  for (std::size_t i = 0; i < list.size(); ++i) {
    // Compared as double, since the float made from 1e39 would already be infinite. The elements
    // must be known to be numbers by now, which is why callers run ReadNumbers first.
    if (std::abs(list[i].get<double>()) <= static_cast<double>(FLT_MAX)) continue;
    auto scope = reader.Enter(i);
    reader.Error(fmt::format("{} is out of range", FieldReader::Describe(list[i])));
    fit = false;
  }
  return fit;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "#rrggbb" or, when alpha is allowed, "#rrggbbaa".
std::optional<Color> ParseColor(std::string_view text, bool allowAlpha) {
  if (text.empty() || text[0] != '#' || (text.size() != 7 && !(allowAlpha && text.size() == 9))) return std::nullopt;
  float channels[4] = {1, 1, 1, 1};
  // Each pass takes two digits after the '#': 7 characters give three passes, 9 give four. With
  // three, the alpha channel keeps its initial 1. "#ff0000" becomes 1, 0, 0, 1.
  for (std::size_t i = 0; i * 2 + 1 < text.size(); ++i) {
    const int hi = HexDigit(text[1 + i * 2]);
    const int lo = HexDigit(text[2 + i * 2]);
    if (hi < 0 || lo < 0) return std::nullopt;
    channels[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  return Color{channels[0], channels[1], channels[2], channels[3]};
}

// Reads the [t, ...] keys of a gradient list; false (reported) when the list is unusable.
template <typename Key, typename ReadKey>
void ReadGradientKeys(FieldReader& reader, const Json& list, std::string_view form, std::vector<Key>& out,
                      ReadKey readKey) {
  if (!list.is_array()) return reader.Error(FieldReader::Expected(fmt::format("a list of {}", form), list));
  for (std::size_t i = 0; i < list.size(); ++i) {
    auto scope = reader.Enter(i);
    const Json& item = list[i];
    Key key;
    // The order matters: the size is checked before item[0] and item[1] are touched, and readKey
    // runs only on a well-formed pair. A false from readKey is reported here, as a malformed key.
    if (!item.is_array() || item.size() != 2 || !item[0].is_number() || !readKey(item[1], key)) {
      reader.Error(FieldReader::Expected(fmt::format("a key {}", form), item));
      continue;
    }
    key.time = item[0].get<float>();
    if (key.time < 0 || key.time > 1) {
      reader.Error(fmt::format("key time {} is outside 0..1", key.time));
      continue;
    }
    // Equal times pass, so two keys may share one time; only a step backwards is refused. The
    // comparison is with the last accepted key, as rejected ones never enter out.
    if (!out.empty() && key.time < out.back().time) {
      reader.Error(fmt::format("key time {} comes before the previous key's {}", key.time, out.back().time));
      continue;
    }
    out.push_back(key);
  }
}

}  // namespace

namespace detail {

std::string Suggestion(std::string_view name, const std::vector<std::string_view>& known) {
  std::string_view best;
  // Starting at 3 with a strict comparison accepts at most two edits, and the first of equally
  // near names wins.
  std::size_t bestDistance = 3;
  for (std::string_view candidate : known) {
    const std::size_t d = EditDistance(name, candidate);
    // Short names tolerate fewer edits: a candidate of 5 letters allows 5 / 3 + 1 = 2, one of 2
    // letters only 1. The last test refuses a distance as large as the candidate itself, where
    // nothing need match.
    if (d < bestDistance && d <= candidate.size() / 3 + 1 && d < candidate.size()) {
      best = candidate;
      bestDistance = d;
    }
  }
  return best.empty() ? std::string() : fmt::format(" (did you mean \"{}\"?)", best);
}

std::string UnknownFieldMessage(std::string_view typeName, std::string_view key,
                                const std::vector<std::string_view>& known) {
  return (typeName.empty() ? fmt::format("no field \"{}\" here", key)
                           : fmt::format("{} has no field \"{}\"", typeName, key)) +
         Suggestion(key, known);
}

std::string MissingFieldMessage(std::string_view typeName) {
  return typeName.empty() ? std::string("missing required field")
                          : fmt::format("missing required field of {}", typeName);
}

std::string WrongTargetMessage(const Json& reference, std::string_view expectedType) {
  const std::string text = FieldReader::Describe(reference);
  // A leading '@' marks a settings reference; other references are worded as objects lacking a
  // component. The is_string test must come first, because get_ref throws on another JSON type.
  const bool isSettings = reference.is_string() && !reference.get_ref<const std::string&>().empty() &&
                          reference.get_ref<const std::string&>()[0] == '@';
  if (isSettings)
    return expectedType.empty() ? fmt::format("{} is not of the type this field needs", text)
                                : fmt::format("{} is not of type {}", text, expectedType);
  return expectedType.empty() ? fmt::format("{} has no component of the type this field needs", text)
                              : fmt::format("{} has no {}", text, expectedType);
}

}  // namespace detail

void ValueCodec<Vector2>::Read(FieldReader& reader, const Json& value, Vector2& out) {
  float v[2];
  if (!ReadNumbers(value, v)) return reader.Error(FieldReader::Expected("[x, y]", value));
  if (!FitFloats(reader, value)) return;
  out = {v[0], v[1]};
}

void ValueCodec<Vector3>::Read(FieldReader& reader, const Json& value, Vector3& out) {
  float v[3];
  if (!ReadNumbers(value, v)) return reader.Error(FieldReader::Expected("[x, y, z]", value));
  if (!FitFloats(reader, value)) return;
  out = {v[0], v[1], v[2]};
}

void ValueCodec<Quaternion>::Read(FieldReader& reader, const Json& value, Quaternion& out) {
  float v[3];
  if (!ReadNumbers(value, v)) return reader.Error(FieldReader::Expected("Euler angles [x, y, z] in degrees", value));
  if (!FitFloats(reader, value)) return;
  // The JSON holds angles, not quaternion components, so three numbers are read and converted.
  out = Quaternion::Euler({v[0], v[1], v[2]});
}

void ValueCodec<Color>::Read(FieldReader& reader, const Json& value, Color& out) {
  const auto color = value.is_string() ? ParseColor(value.get_ref<const std::string&>(), true) : std::nullopt;
  if (!color) return reader.Error(FieldReader::Expected("a colour \"#rrggbb\" or \"#rrggbbaa\"", value));
  out = *color;
}

void ValueCodec<AnimationCurve>::Read(FieldReader& reader, const Json& value, AnimationCurve& out) {
  if (!value.is_array())
    return reader.Error(FieldReader::Expected("a curve [[t, value, inTangent, outTangent], ...]", value));
  std::vector<Keyframe> keys;
  bool ok = true;
  for (std::size_t i = 0; i < value.size(); ++i) {
    auto scope = reader.Enter(i);
    float k[4];
    if (!ReadNumbers(value[i], k)) {
      reader.Error(FieldReader::Expected("a key [t, value, inTangent, outTangent]", value[i]));
      ok = false;
      continue;
    }
    if (!FitFloats(reader, value[i])) {
      ok = false;
      continue;
    }
    // Stricter than gradient keys: times 0, 1, 1 fail at the third key. The check runs on floats,
    // so two JSON numbers that round to the same float also count as equal.
    if (!keys.empty() && k[0] <= keys.back().time) {
      reader.Error(fmt::format("key time {} does not come after the previous key's {}", k[0], keys.back().time));
      ok = false;
      continue;
    }
    keys.push_back({k[0], k[1], k[2], k[3]});
  }
  // One bad key discards the whole curve, rather than leaving a curve with a key missing. An empty
  // list is accepted and gives a curve built from no keys.
  if (ok) out = AnimationCurve(std::move(keys));
}

void ValueCodec<Gradient>::Read(FieldReader& reader, const Json& value, Gradient& out) {
  if (!value.is_object())
    return reader.Error(FieldReader::Expected(
        "a gradient {\"colors\": [[t, \"#rrggbb\"], ...], \"alphas\": [[t, alpha], ...]}", value));
  std::vector<GradientColorKey> colors;
  std::vector<GradientAlphaKey> alphas;
  GradientMode mode = GradientMode::Blend;
  // The helpers below return no success flag, so comparing the error count before and after tells
  // whether any member failed.
  const std::size_t errorsBefore = reader.ErrorCount();
  for (auto it = value.begin(); it != value.end(); ++it) {
    auto scope = reader.Enter(it.key());
    if (it.key() == "colors") {
      // Alpha digits are refused here because a gradient's alphas have their own list: "#ff000080"
      // is reported as a bad key.
      ReadGradientKeys(reader, it.value(), "[t, \"#rrggbb\"]", colors, [](const Json& c, GradientColorKey& key) {
        const auto color = c.is_string() ? ParseColor(c.get_ref<const std::string&>(), false) : std::nullopt;
        if (color) key.color = *color;
        return color.has_value();
      });
    } else if (it.key() == "alphas") {
      ReadGradientKeys(reader, it.value(), "[t, alpha]", alphas, [](const Json& a, GradientAlphaKey& key) {
        if (!a.is_number() || a.get<float>() < 0 || a.get<float>() > 1) return false;
        key.alpha = a.get<float>();
        return true;
      });
    } else if (it.key() == "mode") {
      ReadValue(reader, it.value(), mode);
    } else {
      reader.Error(detail::UnknownFieldMessage("Gradient", it.key(), {"colors", "alphas", "mode"}));
    }
  }
  // Members left out are no error: a missing list is passed on empty, and a missing mode stays
  // Blend.
  if (reader.ErrorCount() == errorsBefore) out = Gradient(std::move(colors), std::move(alphas), mode);
}

}  // namespace platform
