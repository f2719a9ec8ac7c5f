/*
 * Keeps the files in the rides folder and the preference keys that name them in step, with changes
 * to both made inside PlayerPrefs::Transact. The sweep collects the names the keys hold and
 * deletes the game's own files that are not among them. A commit works the other way round: it
 * puts new files in place, points keys at them, and deletes the files they replace only after the
 * transaction has succeeded. A name read from the store goes through isSafeName before it becomes
 * a path to hand out or delete.
 */
#include "game/bests/ride_store.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <vector>

#include "engine/debug.h"
#include "engine/player_prefs.h"
#include "engine/prefs_transaction.h"
#include "game/bests/ride_files.h"
#include "game/bests/ride_log.h"

using namespace engine;
namespace fs = std::filesystem;

namespace RideLog {
namespace {

constexpr const char* kRecentPrefix = "rides.recent.";
constexpr const char* kVersionKey = "rides.version";
constexpr int kVersion = 1;

// The length test must come first: for a string shorter than the tail, the unsigned subtraction
// would wrap to a huge position and compare would throw.
bool endsWith(const std::string& s, std::string_view tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// A stored name must stay a plain file of replays/ or ghosts/: the store is read, and its names deleted,
// only inside the rides folder.
bool isSafeName(const std::string& rel) {
  // "replays/a.replay" passes; "replays/../x", "replays/a/b" and an empty string do not.
  for (const char* dir : {"replays/", "ghosts/"}) {
    const std::string d = dir;
    if (rel.rfind(d, 0) != 0) continue;
    const std::string file = rel.substr(d.size());
    return !file.empty() && file[0] != '.' && file.find('/') == std::string::npos &&
           file.find('\0') == std::string::npos;
  }
  return false;
}

// A file name the game gives its rides' files; a player's own files in the folders are left alone.
bool isOurs(const std::string& dir, const std::string& name) {
  if (dir == "ghosts") return endsWith(name, ".ghost");
  return endsWith(name, ".replay") && (name.rfind("best-", 0) == 0 || name.rfind("recent-", 0) == 0);
}

// The number of a "rides.recent.N" key; 0 when it is not one.
long long recentNumber(const std::string& key) {
  // Expects a key that starts with kRecentPrefix. The ten-digit limit is enough for INT_MAX and
  // keeps strtoll far from overflow.
  const std::string n = key.substr(std::string(kRecentPrefix).size());
  if (n.empty() || n.size() > 10 || n.find_first_not_of("0123456789") != std::string::npos) return 0;
  return std::strtoll(n.c_str(), nullptr, 10);
}

// Earlier versions named the best ride's files by level and bike, and the recent ones by number.
void adoptFixedNames(PrefsTransaction& tx, const std::string& folder) {
  // Receives the error of each is_regular_file call, so a missing or unreadable file counts as
  // absent instead of throwing out of the transaction.
  std::error_code ec;
  for (const std::string& key : tx.keysWithPrefix("best.")) {
    // For "best.TraxLevel-2.Playerbike1" the dots are at 4 and 16, giving level "TraxLevel-2" and
    // bike "Playerbike1". A key with a third dot, such as the same one with ".stars", is skipped.
    const size_t a = key.find('.'), b = key.find('.', a + 1);
    if (b == std::string::npos || key.find('.', b + 1) != std::string::npos) continue;  // best.L.B itself
    const std::string level = key.substr(a + 1, b - a - 1), bike = key.substr(b + 1);
    const std::string replay = "replays/best-" + level + "-" + bike + ".replay",
                      ghost = "ghosts/" + level + "-" + bike + ".ghost";
    if (!tx.hasKey(key + ".replay") && isSafeName(replay) && fs::is_regular_file(folder + "/" + replay, ec))
      tx.setString(key + ".replay", replay);
    if (!tx.hasKey(key + ".ghost") && isSafeName(ghost) && fs::is_regular_file(folder + "/" + ghost, ec))
      tx.setString(key + ".ghost", ghost);
  }
  const long long seq = tx.getInt("replays.recent").value_or(0);
  // With a counter of 23 this looks for recent-000014 to recent-000023; with 4 it starts at 1.
  for (long long n = std::max(1LL, seq - RideStore::kRecentReplays + 1); n <= seq; ++n) {
    char name[64];
    std::snprintf(name, sizeof name, "replays/recent-%06lld.replay", n);
    if (fs::is_regular_file(folder + "/" + name, ec)) tx.setString(kRecentPrefix + std::to_string(n), name);
  }
  // Set in the same transaction as the adopted names, so adoption is repeated at a later start
  // unless both were committed.
  tx.setInt(kVersionKey, kVersion);
}

}  // namespace

std::string RideStore::fileNamedBy(const std::string& key) const {
  if (folder_.empty()) return {};
  const std::string rel = PlayerPrefs::GetString(key);
  return isSafeName(rel) ? folder_ + "/" + rel : std::string();
}

void RideStore::sweep() {
  if (swept_ || folder_.empty()) return;
  // Set before the transaction runs, so a failed sweep is not tried again by this object.
  swept_ = true;
  int removed = 0;
  auto r = PlayerPrefs::Transact(
      [&](PrefsTransaction& tx) {
        removed = 0;
        // Must come before the names are collected: a fixed-name file that no key names yet would
        // otherwise count as stray and be deleted below.
        if (!tx.hasKey(kVersionKey)) adoptFixedNames(tx, folder_);
        std::set<std::string> named;
        for (const std::string& k : tx.keysWithPrefix("best."))
          if (endsWith(k, ".replay") || endsWith(k, ".ghost")) named.insert(tx.getString(k).value_or(""));
        for (const std::string& k : tx.keysWithPrefix(kRecentPrefix))
          named.insert(tx.getString(k).value_or(""));
        // Under the store's write lock: no other game renames a file in meanwhile (they do so only inside
        // their commit), and a temporary name of a game still running is left to it.
        for (const char* dir : {"replays", "ghosts"}) {
          std::error_code ec;
          // The error_code forms do not throw: a missing folder or a failed step just ends the
          // loop for that folder.
          for (fs::directory_iterator it(folder_ + "/" + dir, ec), end; !ec && it != end; it.increment(ec)) {
            const std::string name = it->path().filename().string(), rel = std::string(dir) + "/" + name;
            const bool stray = rideFiles::isStaleTemporary(name) || (isOurs(dir, name) && !named.count(rel));
            std::error_code rec;
            if (stray && fs::remove(it->path(), rec)) ++removed;
          }
        }
        return tx.ok();
      },
      1000);
  if (!r)
    Debug::LogWarning("rides: " + r.error() + "; files no ride names stay until a later start");
  else if (removed > 0)
    Debug::Log("rides: removed " + std::to_string(removed) + " files no saved ride names");
}

CommitOutcome RideStore::commit(const FinishedRide& ride) {
  CommitOutcome out;
  const bool withFiles = !folder_.empty();  // a run with no data folder keeps its keys in memory only
  struct File {
    std::string rel, tmp;
    const std::string* bytes = nullptr;
    const char* step = "";
    bool written = false, renamed = false;
  };
  // One fresh id is shared by the ride's files, so a new best never takes the name of the file it
  // replaces, which must survive until the commit.
  const std::string id = rideFiles::freshId(), lb = ride.level + "-" + ride.bike + "-" + id;
  File recent{"replays/recent-" + id + ".replay", {}, &ride.replay, "recent-written"};
  File best{"replays/best-" + lb + ".replay", {}, &ride.replay, "best-written"};
  File ghost{"ghosts/" + lb + ".ghost", {}, &ride.ghost, "ghost-written"};
  // Points at the locals above, so the written and renamed flags set through either are seen by
  // both. The order is recent, best, ghost.
  std::vector<File*> files;
  if (withFiles) files.push_back(&recent);
  if (withFiles && ride.record) files.push_back(&best);
  if (withFiles && ride.record && !ride.ghost.empty()) files.push_back(&ghost);
  auto full = [&](const std::string& rel) { return folder_ + "/" + rel; };
  // Undoes a failed commit: a file already renamed is deleted under its final name, one only
  // written under its temporary name.
  auto removeOurs = [&] {
    for (File* f : files) {
      std::error_code ec;
      if (f->renamed)
        fs::remove(full(f->rel), ec);
      else if (f->written)
        fs::remove(f->tmp, ec);
    }
  };

  // The bytes are written before the transaction opens, so the store is not held during the slow
  // part.
  for (File* f : files) {
    f->tmp = rideFiles::temporaryFor(full(f->rel));
    if (auto ok = rideFiles::writeNew(f->tmp, *f->bytes); !ok) {
      removeOurs();
      out.error = ok.error();
      return out;
    }
    f->written = true;
    rideFiles::killPoint(f->step);
  }

  std::vector<std::string> obsolete;  // files the commit stops naming
  auto body = [&](PrefsTransaction& tx) {
    // Results are reset first, so the body gives the same answer if it is run again.
    obsolete.clear();
    out.newBest = false;
    out.before.reset();
    auto renameIn = [&](File& f) {
      // After an earlier run of the body the temporary name is gone, and a second rename would
      // fail.
      if (f.renamed) return true;
      auto ok = rideFiles::renameNew(f.tmp, full(f.rel));
      if (!ok) out.error = ok.error();
      return f.renamed = ok.ok();
    };
    // Every finished ride joins the recent replays; those beyond the newest ten go.
    if (withFiles) {
      // The sum is taken in long long and capped, so it fits the int stored below. A missing
      // counter makes this ride number 1.
      const long long seq =
          std::min<long long>(static_cast<long long>(tx.getInt("replays.recent").value_or(0)) + 1, INT_MAX);
      if (!renameIn(recent)) return false;
      tx.setInt("replays.recent", static_cast<int>(seq));
      tx.setString(kRecentPrefix + std::to_string(seq), recent.rel);
      for (const std::string& k : tx.keysWithPrefix(kRecentPrefix)) {
        const long long n = recentNumber(k);
        // With seq 23, numbers 14 to 23 stay and 13 goes. The n > 0 test matters while seq is
        // below ten: the bound is then negative, and a malformed key, read as 0, would pass it.
        if (n > 0 && n > seq - kRecentReplays) continue;
        obsolete.push_back(tx.getString(k).value_or(""));
        tx.deleteKey(k);
      }
    }
    if (ride.record) {
      const std::string key = bestKey(ride.level, ride.bike);
      out.before = tx.getInt(key);
      // Only a strictly faster time wins: against a best of 6150, a 6149 replaces it and another
      // 6150 does not.
      if (!out.before || ride.hundredths < *out.before) {
        // More than two entries means the ghost is in the list; a ride without one skips that
        // rename.
        if (withFiles && (!renameIn(best) || (files.size() > 2 && !renameIn(ghost)))) return false;
        out.newBest = true;
        // Old names are only noted here, because a transaction that fails leaves the keys still
        // pointing at them.
        for (const char* kind : {".replay", ".ghost"})
          if (auto old = tx.getString(key + kind)) obsolete.push_back(*old);
        tx.setInt(key, ride.hundredths);
        tx.setInt(key + ".stars", ride.stars);
        // A save point not passed deletes its key, or the previous best's split would remain
        // beside the new time.
        for (int i = 0; i < 2; ++i) {
          const std::string sk = key + ".split" + std::to_string(i + 1);
          if (ride.split[i] >= 0)
            tx.setInt(sk, ride.split[i]);
          else
            tx.deleteKey(sk);
        }
        // Without a data folder, or without a ghost, nothing was renamed, and the key is deleted
        // so it cannot name the old best's file.
        if (best.renamed)
          tx.setString(key + ".replay", best.rel);
        else
          tx.deleteKey(key + ".replay");
        if (ghost.renamed)
          tx.setString(key + ".ghost", ghost.rel);
        else
          tx.deleteKey(key + ".ghost");
      }
    }
    // Done before the body returns, so the renames are synced ahead of the commit that makes the
    // keys name them.
    if (withFiles) {
      rideFiles::syncFolder(full("replays"));
      rideFiles::syncFolder(full("ghosts"));
      rideFiles::killPoint("renamed");
    }
    return tx.ok();
  };
  auto r = PlayerPrefs::Transact(body, kCommitWaitMs);
  // Either the transaction itself failed and r holds the error, or the body returned false,
  // perhaps with a rename error already in out.error.
  if (!r || !r.value()) {
    removeOurs();
    if (!r) out.error = r.error();
    if (out.error.empty()) out.error = "the ride's records could not be saved";
    out.newBest = false;
    return out;
  }
  out.saved = true;
  rideFiles::killPoint("committed");
  for (const std::string& rel : obsolete) {
    std::error_code ec;
    // Also skips the empty entries left by keys that had no string value.
    if (isSafeName(rel)) fs::remove(full(rel), ec);
  }
  for (File* f : files) {
    std::error_code ec;
    if (f->written && !f->renamed) fs::remove(f->tmp, ec);  // a slower ride's best files
  }
  rideFiles::killPoint("cleaned");
  return out;
}

}  // namespace RideLog
