// Opening libcurl on first use; see curl_library.h for why.

#include "net/curl_library.h"

#include <dlfcn.h>

#include <mutex>
#include <type_traits>

namespace engine {

// Binds libcurl at run time: dlopen loads the library and dlsym fills a table of function pointers
// that callers go through. openCurlLibrary makes one attempt, and curlLibrary runs it once per
// process and keeps the table or the failure text for later callers.
bool openCurlLibrary(const char* soname, CurlLibrary& out, std::string& error) {
  void* lib = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
  if (!lib) {
    const char* why = dlerror();
    error = std::string("cannot open ") + soname + ": " + (why ? why : "unknown error");
    return false;
  }
  // Filled locally, so out stays untouched when a symbol is missing.
  CurlLibrary api;
  bool ok = true;
  auto bind = [&](auto& fn, const char* name) {
    fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(lib, name));
    // Keeps the first missing name: if two are absent, the second finds ok already false and
    // leaves error alone.
    if (!fn && ok) {
      error = std::string(soname) + " has no " + name;
      ok = false;
    }
  };
  bind(api.global_init, "curl_global_init");
  bind(api.easy_init, "curl_easy_init");
  bind(api.easy_setopt, "curl_easy_setopt");
  bind(api.slist_append, "curl_slist_append");
  bind(api.slist_free_all, "curl_slist_free_all");
  bind(api.easy_getinfo, "curl_easy_getinfo");
  bind(api.easy_strerror, "curl_easy_strerror");
  bind(api.easy_cleanup, "curl_easy_cleanup");
  bind(api.free, "curl_free");
  bind(api.url, "curl_url");
  bind(api.url_set, "curl_url_set");
  bind(api.url_get, "curl_url_get");
  bind(api.url_cleanup, "curl_url_cleanup");
  bind(api.multi_init, "curl_multi_init");
  bind(api.multi_add_handle, "curl_multi_add_handle");
  bind(api.multi_remove_handle, "curl_multi_remove_handle");
  bind(api.multi_perform, "curl_multi_perform");
  bind(api.multi_info_read, "curl_multi_info_read");
  bind(api.multi_poll, "curl_multi_poll");
  bind(api.multi_wakeup, "curl_multi_wakeup");
  bind(api.multi_cleanup, "curl_multi_cleanup");
  if (!ok) {
    dlclose(lib);
    return false;
  }
  // lib stays open here, because closing it could leave the copied pointers dangling.
  out = api;
  return true;
}

const CurlLibrary* curlLibrary(std::string* error) {
  // Process-wide like the library itself: every engine's requests share the one worker.
  static std::once_flag once;
  static CurlLibrary api;
  static bool opened = false;
  static std::string failure;
  // Concurrent first callers wait here until the attempt ends, so the statics can then be read
  // without a lock. A failed open is not retried.
  std::call_once(once, [] {
    opened = openCurlLibrary("libcurl.so.4", api, failure);
    if (opened) api.global_init(CURL_GLOBAL_DEFAULT);
  });
  if (!opened && error) *error = failure;
  return opened ? &api : nullptr;
}

}  // namespace engine
