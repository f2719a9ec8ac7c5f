// PlayerPrefs: the game-facing facade over the installed PrefsStore.

#include "engine/player_prefs.h"

#include "core/context.h"
#include "engine/prefs_transaction.h"
#include "storage/prefs_store.h"

namespace engine {
namespace {
// Kept in the current context, so each context has its own choice of store. `installed` is
// borrowed: whoever installs a store must keep it alive until it is replaced or cleared with null.
struct PrefsState final : ModuleState {
  PrefsStore* installed = nullptr;
  std::unique_ptr<PrefsStore> memoryDefault;  // made on first use when the engine installed nothing
};
PrefsState& prefsState() { return context().module<PrefsState>(); }
}  // namespace

// Does nothing without a current context, where prefsState() would have no module to return.
void PlayerPrefs::UseStore(PrefsStore* store) {
  if (currentContext()) prefsState().installed = store;
}

// The installed store wins. The in-memory one is made once and kept, so values set without an
// installed store can be read back; installing a store later hides them and copies nothing across.
PrefsStore& PlayerPrefs::CurrentStore() {
  PrefsState& s = prefsState();
  if (s.installed) return *s.installed;
  if (!s.memoryDefault) s.memoryDefault = PrefsStore::inMemory();
  return *s.memoryDefault;
}

// The default also covers a key that holds a string, since the store's getInt returns a value only
// for ints.
int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
  return CurrentStore().getInt(key).value_or(defaultValue);
}

void PlayerPrefs::SetInt(std::string_view key, int value) { CurrentStore().setInt(key, value); }

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
  std::optional<std::string> v = CurrentStore().getString(key);
  return v ? std::move(*v) : std::string(defaultValue);
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
  CurrentStore().setString(key, value);
}

bool PlayerPrefs::HasKey(std::string_view key) { return CurrentStore().hasKey(key); }

std::optional<std::string> PlayerPrefs::Unusable(std::string_view key) {
  return CurrentStore().unusable(key);
}

void PlayerPrefs::DeleteKey(std::string_view key) { CurrentStore().deleteKey(key); }

void PlayerPrefs::DeleteAll() { CurrentStore().deleteAll(); }

std::vector<std::pair<std::string, PrefValue>> PlayerPrefs::All() { return CurrentStore().all(); }

Result<bool> PlayerPrefs::Transact(const std::function<bool(PrefsTransaction&)>& body, int waitMs) {
  return CurrentStore().transact(body, waitMs);
}

void PlayerPrefs::AddInt(std::string_view key, int by) { CurrentStore().addInt(key, by); }

bool PlayerPrefs::IsSaved() { return !CurrentStore().isInMemory(); }

}  // namespace engine
