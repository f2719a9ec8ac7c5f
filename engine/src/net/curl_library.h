#pragma once
// libcurl is opened on the first request, not at launch: the library and the thirty
// it pulls in (TLS, compression, name lookups) cost about 6 MB resident and a share of
// the dynamic linker's start-up, and most runs of the game make no request. Its
// headers still give the types and constants, so the calls read as libcurl's own.

#include <curl/curl.h>

#include <string>

namespace engine {

/// libcurl's entry points the HTTP client uses, resolved from the shared library.
struct CurlLibrary {
  decltype(&curl_global_init) global_init = nullptr;
  decltype(&curl_easy_init) easy_init = nullptr;
  decltype(&curl_easy_setopt) easy_setopt = nullptr;
  decltype(&curl_slist_append) slist_append = nullptr;
  decltype(&curl_slist_free_all) slist_free_all = nullptr;
  decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
  decltype(&curl_easy_strerror) easy_strerror = nullptr;
  decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
  decltype(&curl_free) free = nullptr;
  decltype(&curl_url) url = nullptr;
  decltype(&curl_url_set) url_set = nullptr;
  decltype(&curl_url_get) url_get = nullptr;
  decltype(&curl_url_cleanup) url_cleanup = nullptr;
  decltype(&curl_multi_init) multi_init = nullptr;
  decltype(&curl_multi_add_handle) multi_add_handle = nullptr;
  decltype(&curl_multi_remove_handle) multi_remove_handle = nullptr;
  decltype(&curl_multi_perform) multi_perform = nullptr;
  decltype(&curl_multi_info_read) multi_info_read = nullptr;
  decltype(&curl_multi_poll) multi_poll = nullptr;
  decltype(&curl_multi_wakeup) multi_wakeup = nullptr;
  decltype(&curl_multi_cleanup) multi_cleanup = nullptr;
};

/// Opens the shared library `soname` and resolves every entry point; false with `error` saying which
/// library or symbol is missing. The library stays loaded for the process.
bool openCurlLibrary(const char* soname, CurlLibrary& out, std::string& error);

/// The process's libcurl ("libcurl.so.4"), opened and globally initialised on the first call from any
/// thread; null, with `error` set, when it cannot be opened.
const CurlLibrary* curlLibrary(std::string* error = nullptr);

}  // namespace engine
