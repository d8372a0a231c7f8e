/*
 * Serves reads from a map in memory and gathers changes in a dirty list until Save hands them to
 * the backend as one batch. Setters skip values already held; the rest go through Touch, which
 * revives or creates the entry and queues it. A deleted key stays in the map, marked not present,
 * until a commit has carried the deletion out. A failed commit leaves the dirty list as it was, so
 * the next Save tries the same changes again.
 */
#include "platform/KeyValueStore.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <exception>
#include <limits>

#include "platform/Log.h"
#include "platform/SqliteBackend.h"

namespace platform {

std::unique_ptr<KeyValueStore> KeyValueStore::InMemory() { return std::make_unique<KeyValueStore>(nullptr); }

std::unique_ptr<KeyValueStore> KeyValueStore::OpenFile(const std::filesystem::path& file) {
  return std::make_unique<KeyValueStore>(SqliteBackend::Open(file));
}

KeyValueStore::KeyValueStore(std::unique_ptr<StoreBackend> backend) : backend(std::move(backend)) {
  if (!this->backend) return;
  auto loaded = this->backend->LoadAll();
  while (!loaded.empty()) {
    // Extracting the node lets the key be moved rather than copied, and since both maps share an
    // order, the end is the right hint each time.
    auto node = loaded.extract(loaded.begin());
    entries.emplace_hint(entries.end(), std::move(node.key()), Entry{std::move(node.mapped())});
  }
}

KeyValueStore::~KeyValueStore() {
  // An exception leaving a destructor would end the program, and the error message itself can
  // throw while it is being built, hence the inner try.
  try {
    if (HasPendingWrites() && !Save()) {
      Log::Error("{}: {} unsaved change(s) lost on exit: {}", Describe(), dirty.size(), lastError);
    }
  } catch (const std::exception& e) {
    try {
      Log::Error("{}: unsaved changes lost on exit: {}", Describe(), e.what());
    } catch (...) {  // nothing is left to tell it to
    }
  }
}

const KeyValueStore::Entry* KeyValueStore::FindPresent(std::string_view key) const {
  auto it = entries.find(key);
  // Deleted entries count as missing here, so setting a just-deleted key to its old value is not
  // mistaken for an unchanged write.
  return it != entries.end() && it->second.present ? &it->second : nullptr;
}

bool KeyValueStore::HasKey(std::string_view key) const { return FindPresent(key) != nullptr; }

std::vector<std::string> KeyValueStore::Keys() const {
  std::vector<std::string> keys;
  for (const auto& [key, entry] : entries)
    if (entry.present) keys.push_back(key);
  return keys;
}

const StoreBackend::Value* KeyValueStore::Find(std::string_view key) const {
  const Entry* entry = FindPresent(key);
  return entry ? &entry->value : nullptr;
}

std::string KeyValueStore::WriteBackup(const std::filesystem::path& copy) const {
  if (!backend) return "an in-memory store has no file to copy";
  // Copies what is committed; pending writes are not included unless Save runs first.
  return backend->WriteBackup(copy);
}

int KeyValueStore::GetInt(std::string_view key, int defaultValue) const {
  const Entry* entry = FindPresent(key);
  const auto* value = entry ? std::get_if<std::int64_t>(&entry->value) : nullptr;
  if (!value) return defaultValue;
  // A stored 3000000000 reads as 2147483647 instead of wrapping.
  return static_cast<int>(
      std::clamp<std::int64_t>(*value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

double KeyValueStore::GetFloat(std::string_view key, double defaultValue) const {
  const Entry* entry = FindPresent(key);
  if (!entry) return defaultValue;
  if (const auto* real = std::get_if<double>(&entry->value)) return *real;
  if (const auto* integer = std::get_if<std::int64_t>(&entry->value)) return static_cast<double>(*integer);
  return defaultValue;
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view defaultValue) const {
  const Entry* entry = FindPresent(key);
  const auto* text = entry ? std::get_if<std::string>(&entry->value) : nullptr;
  return text ? *text : std::string(defaultValue);
}

void KeyValueStore::MarkDirty(Entries::iterator it) {
  // An entry is listed at most once, however often it changes before the commit. Save depends on
  // this: it erases deleted entries while walking the list, and a second iterator to the same
  // entry would dangle.
  if (it->second.dirty) return;
  it->second.dirty = true;
  dirty.push_back(it);
}

KeyValueStore::Entry& KeyValueStore::Touch(std::string_view key) {
  auto it = entries.find(key);
  if (it == entries.end()) it = entries.emplace(std::string(key), Entry{}).first;
  // A revived entry still holds its value from before the deletion, so the caller must assign a
  // new one.
  it->second.present = true;
  MarkDirty(it);
  return it->second;
}

void KeyValueStore::SetInt(std::string_view key, int value) {
  // Rewriting the value a key already holds is common (per-frame saves of unchanged counters)
  // and needs no transaction.
  if (const Entry* entry = FindPresent(key)) {
    const auto* held = std::get_if<std::int64_t>(&entry->value);
    if (held && *held == value) return;
  }
  Touch(key).value = std::int64_t{value};
}

bool KeyValueStore::SetFloat(std::string_view key, double value) {
  if (!std::isfinite(value)) {
    Log::Error("{}: refused to store {} under \"{}\": not a finite number; the previous value stays", Describe(), value,
               key);
    return false;
  }
  if (const Entry* entry = FindPresent(key)) {
    // An integer held under the key does not match even if it is numerically equal, so the write
    // goes ahead and changes the stored type.
    const auto* held = std::get_if<double>(&entry->value);
    // Bitwise, so that -0.0 replaces 0.0.
    if (held && std::bit_cast<std::uint64_t>(*held) == std::bit_cast<std::uint64_t>(value)) return true;
  }
  Touch(key).value = value;
  return true;
}

void KeyValueStore::SetString(std::string_view key, std::string_view value) {
  if (const Entry* entry = FindPresent(key)) {
    const auto* held = std::get_if<std::string>(&entry->value);
    if (held && *held == value) return;
  }
  Entry& entry = Touch(key);
  // Assigning into the held string reuses its capacity, so steady writes do not allocate.
  if (auto* text = std::get_if<std::string>(&entry.value)) {
    text->assign(value);
  } else {
    entry.value.emplace<std::string>(value);
  }
}

bool KeyValueStore::SetValue(std::string_view key, const StoreBackend::Value& value) {
  if (const auto* real = std::get_if<double>(&value)) return SetFloat(key, *real);
  if (const auto* text = std::get_if<std::string>(&value)) {
    SetString(key, *text);
    return true;
  }
  // Integers do not go through SetInt, whose int parameter could not carry the full 64 bits.
  const std::int64_t integer = std::get<std::int64_t>(value);
  if (const Entry* entry = FindPresent(key)) {
    const auto* held = std::get_if<std::int64_t>(&entry->value);
    if (held && *held == integer) return true;
  }
  Touch(key).value = integer;
  return true;
}

void KeyValueStore::DeleteKey(std::string_view key) {
  auto it = entries.find(key);
  if (it == entries.end() || !it->second.present) return;
  // The entry has to stay until Save, which passes its key to the backend as a deletion.
  it->second.present = false;
  MarkDirty(it);
}

void KeyValueStore::DeleteAll() {
  entries.clear();
  // These iterators point into the map just emptied. Writes made from here on queue afresh and are
  // applied after the backend's deleteAll.
  dirty.clear();
  pendingDeleteAll = true;
}

bool KeyValueStore::Save() {
  if (!HasPendingWrites()) return true;
  if (backend) {
    // Must come before the batch is built, since a recreated file makes EnsureFile add entries to
    // the dirty list.
    if (!EnsureFile()) return false;
    batch.clear();
    for (auto it : dirty) batch.push_back({it->first, it->second.present ? &it->second.value : nullptr});
    std::string error = backend->Commit(pendingDeleteAll, batch);
    // The batch views keys and values inside the entries, so it is emptied before any of them is
    // erased below.
    batch.clear();
    if (!error.empty()) {
      // Only the first failure of a streak is logged; otherwise a frame loop that retries would
      // repeat the message every frame.
      if (!failing) Log::Error("{}: progress not saved (will retry): {}", Describe(), error);
      failing = true;
      lastError = std::move(error);
      return false;
    }
  }
  for (auto it : dirty) {
    if (it->second.present) {
      it->second.dirty = false;
    } else {
      // Erasing a map node leaves iterators to the others valid, so the walk over the dirty list
      // can go on.
      entries.erase(it);
    }
  }
  dirty.clear();
  pendingDeleteAll = false;
  ++commits;
  if (failing) {
    failing = false;
    lastError.clear();
    Log::Info("{}: progress saved again", Describe());
  }
  return true;
}

bool KeyValueStore::EnsureFile() {
  try {
    if (!backend->RecreateIfDeleted()) return true;
  } catch (const StoreError& e) {
    if (!failing) Log::Error("progress not saved (will retry): {}", e.what());
    failing = true;
    lastError = e.what();
    return false;
  }
  // Everything the deleted file held goes into the new one, not only this frame's changes.
  Log::Warning("{}: the progress file was deleted while the game ran; the whole progress is written to a new file",
               Describe());
  // Entries already queued are not added twice. If the commit that follows fails, all of them
  // remain dirty, so a later Save still writes the whole progress even though the file is no
  // longer reported as deleted.
  for (auto it = entries.begin(); it != entries.end(); ++it)
    if (it->second.present) MarkDirty(it);
  return true;
}

std::string KeyValueStore::Describe() const { return backend ? backend->Describe() : std::string("in-memory store"); }

}  // namespace platform
