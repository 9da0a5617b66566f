// HTTP client: GET and URL-encoded form POST requests that run while the frames go on, with
// results delivered on the main thread when the client is polled (once per frame).
//   tz::HttpRequest req = tz::HttpClient::Of(world).PostForm(url, form);
//   co_await req;                       // in a tz::Task; resumes once it has ended
//   if (req.ok()) Use(req.text());
#pragma once
#include "engine/net/HttpBackend.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpRequest.h"
