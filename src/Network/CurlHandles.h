#pragma once
// Owners of libcurl's handles, so that no cleanup call is written outside them.
// Plain owners; used on the thread that drives the transfer.

#include <cstdio>
#include <curl/curl.h>
#include <memory>

namespace pm::CurlHandles {

struct EasyDeleter {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct MultiDeleter {
    void operator()(CURLM* handle) const { curl_multi_cleanup(handle); }
};
struct ListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
struct ShareDeleter {
    void operator()(CURLSH* handle) const { curl_share_cleanup(handle); }
};
struct FileDeleter {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

using Easy = std::unique_ptr<CURL, EasyDeleter>;
using Multi = std::unique_ptr<CURLM, MultiDeleter>;
using List = std::unique_ptr<curl_slist, ListDeleter>;
using Share = std::unique_ptr<CURLSH, ShareDeleter>;
using File = std::unique_ptr<std::FILE, FileDeleter>;

} // namespace pm::CurlHandles
