// The HTTP helper's request building, completion and image steps.
#include "data/WebRequest.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <memory>

#include "platform/Device.h"
#include "platform/Services.h"
#include "platform/Settings.h"
#include "text/DateTime.h"
#include "text/TextEdits.h"

namespace halden {

namespace {

// Builds GET and form requests, sends them through the platform's HTTP service and turns their
// outcomes into callbacks. Send is the common path: the Call shapes and the image loaders give it
// a request and, where something is to be reported, a completion function that tests the outcome
// with NoErrorsHappened. Picture answers go through GetTexture, which also refuses some pictures
// that decode. Callbacks may be empty, so each is tested before it is called.
std::string Boundary(const std::vector<WebRequest::FormEntry>& form) {
    // A boundary must not occur in any part; lengthen it until it does not.
    std::string boundary = "----HaldenFormBoundary";
    const auto occurs = [&] {
        for (const WebRequest::FormEntry& entry : form) {
            if (entry.value.find(boundary) != std::string::npos) {
                return true;
            }
        }
        return false;
    };
    // Ends because the values are finite: a value holding the plain boundary costs one x, a value
    // holding it with one x already added costs two.
    while (occurs()) {
        boundary += "x";
    }
    return boundary;
}

std::string QuotedName(std::string_view name) {
    std::string quoted;
    for (const char c : name) {
        // Quotes and line breaks would end the header field early.
        quoted += c == '"' || c == '\r' || c == '\n' ? '_' : c;
    }
    return quoted;
}

}  // namespace

bool WebRequest::NoErrorsHappened(const platform::HttpResponse& response) {
    using Result = platform::HttpResponse::Result;
    // A request still in progress counts as not succeeded, and an error text fails the request
    // whatever its result says.
    return response.result != Result::ConnectionError && response.result != Result::ProtocolError &&
           response.result != Result::InProgress && response.error.empty();
}

// This is a coroutine, so request and done are taken by value: they then live in its frame across
// the wait, where references to the caller's arguments could dangle.
engine::Routine WebRequest::Send(platform::HttpRequest request,
                                 std::function<void(platform::HttpResponse)> done) {
    platform::Http& http = platform::Services::GetHttp();
    const platform::Http::Id id = http.Send(std::move(request));
    co_await engine::WaitUntil{[&http, id] { return http.IsDone(id); }};
    // Taken only after IsDone has answered true, and even when done is empty, so that the response
    // is collected in either case.
    platform::HttpResponse response = http.Take(id);
    if (done) {
        done(std::move(response));
    }
}

// The deadline is read when the request is built; changing deadlines later does not touch requests
// already made.
platform::HttpRequest WebRequest::DocumentRequest(std::string url) {
    return {"GET", std::move(url), "", "", deadlines.document};
}

engine::Routine WebRequest::Call(std::string url) {
    return Send(DocumentRequest(std::move(url)), nullptr);
}

engine::Routine WebRequest::Call(std::string url, std::function<void()> RequestSuccess,
                                 std::function<void()> RequestFailed) {
    return Send(DocumentRequest(std::move(url)), [RequestSuccess,
                                                  RequestFailed](platform::HttpResponse response) {
        const bool succeeded = NoErrorsHappened(response);
        const std::function<void()>& callback = succeeded ? RequestSuccess : RequestFailed;
        if (callback) {
            callback();
        }
    });
}

engine::Routine WebRequest::Call(std::string url, std::function<void(std::string)> RequestSuccess,
                                 std::function<void(std::string)> RequestFailed) {
    return Send(DocumentRequest(std::move(url)),
                [RequestSuccess, RequestFailed](platform::HttpResponse response) {
                    WebRequestCallback(response, RequestSuccess, RequestFailed);
                });
}

void WebRequest::WebRequestCallback(const platform::HttpResponse& response,
                                    const std::function<void(std::string)>& onSuccess,
                                    const std::function<void(std::string)>& onFailure) {
    if (NoErrorsHappened(response)) {
        if (onSuccess) {
            onSuccess(response.body);
        }
    } else if (onFailure) {
        // A failure without an error text still gives the callback something to show, such as
        // "HTTP 404".
        onFailure(response.error.empty() ? "HTTP " + std::to_string(response.status)
                                         : response.error);
    }
}

std::string WebRequest::RenameAttributes(std::string body) {
    // One pass into a new text: replacing in place would move the rest of a
    // large document once for every key.
    static constexpr std::string_view kFrom = "@attributes";
    static constexpr std::string_view kTo = "dataAttributes";
    size_t at = body.find(kFrom);
    if (at == std::string::npos) {
        return body;
    }
    std::string renamed;
    // Each key grows by 3 characters, from 11 to 14, so the spare eighth covers one key in every
    // 24 characters; a denser text just makes the string grow.
    renamed.reserve(body.size() + body.size() / 8);
    size_t copied = 0;
    // copied is the end of the last key handled. The text from there to the next key is appended
    // unchanged, and the search resumes behind the key, so inserted text is not scanned again.
    for (; at != std::string::npos; at = body.find(kFrom, copied)) {
        renamed.append(body, copied, at - copied);
        renamed += kTo;
        copied = at + kFrom.size();
    }
    // The tail behind the last key; without it the document would be cut off there.
    renamed.append(body, copied, std::string::npos);
    return renamed;
}

std::string WebRequest::UrlEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(text.size());
    for (const char c : text) {
        // A plain char may be negative for bytes above 127, which isalnum does not accept and
        // which would index kHex wrongly.
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || c == '-' || c == '.' || c == '_' || c == '*') {
            encoded += c;
        } else if (c == ' ') {
            encoded += '+';
        } else {
            encoded += '%';
            // High half first: byte 0x2F, a slash, becomes %2F. A character of several UTF-8 bytes
            // gives one such group per byte.
            encoded += kHex[byte >> 4];
            encoded += kHex[byte & 0xF];
        }
    }
    return encoded;
}

platform::HttpRequest WebRequest::FormRequest(std::string url, const std::vector<FormEntry>& form) {
    platform::HttpRequest request{"POST", std::move(url), "", "", deadlines.form};
    const bool hasFiles = std::any_of(form.begin(), form.end(),
                                      [](const FormEntry& entry) { return entry.IsFile(); });
    if (!hasFiles) {
        request.contentType = "application/x-www-form-urlencoded; charset=utf-8";
        for (const FormEntry& entry : form) {
            // Each entry writes at least "=", so a non-empty body means that an earlier entry is
            // there to be separated from.
            if (!request.body.empty()) {
                request.body += '&';
            }
            request.body += UrlEncode(entry.key) + "=" + UrlEncode(entry.value);
        }
        return request;
    }
    // One file entry turns the whole form into multipart. Values then go in raw, and only the
    // boundary tells where they end, so it is chosen with all of them at hand.
    const std::string boundary = Boundary(form);
    request.contentType = "multipart/form-data; boundary=" + boundary;
    for (const FormEntry& entry : form) {
        request.body += "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" +
                        QuotedName(entry.key) + "\"";
        if (entry.IsFile()) {
            request.body += "; filename=\"" + QuotedName(entry.fileName) +
                            "\"\r\nContent-Type: " + entry.contentType;
        }
        request.body += "\r\n\r\n" + entry.value + "\r\n";
    }
    // The two dashes behind the boundary mark the end of the form.
    request.body += "--" + boundary + "--\r\n";
    return request;
}

// Gives day/month/year, an underscore, the product name with its spaces as underscores, then the
// extension. The result is never empty, so an entry named with it counts as a file in FormRequest.
std::string WebRequest::DatedFileName(std::string_view extension) {
    const DateTime today = DateTime::Now();
    char date[16];
    std::snprintf(date, sizeof date, "%02d/%02d/%04d", today.Day(), today.Month(), today.Year());
    return std::string(date) + "_" +
           TextEdits::ReplaceAll(platform::Services::GetDevice().ProductName(), " ", "_") +
           std::string(extension);
}

// to_chars writes the shortest text that reads back as the same float, with a point whatever the
// locale: 0.5f gives "0.5". It adds no terminator, so result.ptr marks the end.
std::string WebRequest::TextForm(float value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string WebRequest::GetGoodUrl(const std::string& url) {
    if (url.empty()) {
        return url;
    }
    std::string good = url;
    // Exactly two bars mean that the address is the last of three parts: "a|b|my pic.png" gives
    // "my%20pic.png". With any other number of bars the text is kept whole, and only its spaces
    // are replaced.
    if (std::count(url.begin(), url.end(), '|') == 2) {
        good = url.substr(url.rfind('|') + 1);
    }
    return TextEdits::ReplaceAll(std::move(good), " ", "%20");
}

// The size alone decides, so a genuine 8 by 8 picture is refused by GetTexture as well.
bool WebRequest::ImageWasIncorrectlyLoaded(const Texture2D& texture) {
    return texture.width == 8 && texture.height == 8;
}

std::optional<Texture2D> WebRequest::GetTexture(const platform::HttpResponse& response) {
    // Tested before decoding, so a picture sent along with an error status is not accepted.
    if (!NoErrorsHappened(response)) {
        return std::nullopt;
    }
    std::optional<Texture2D> texture = Texture2D::Decode(response.body);
    if (!texture || ImageWasIncorrectlyLoaded(*texture)) {
        return std::nullopt;
    }
    return texture;
}

// The pixels are moved rather than copied; the pivot and pixelsPerUnit keep their defaults.
TextureSprite WebRequest::ConvertTexture2DToSprite(Texture2D texture) {
    return TextureSprite{std::move(texture)};
}

// LoadImagesFromArray fails such entries at once instead of sending a request; "NULL" and "Null"
// count too.
bool WebRequest::IsMissingAddress(const std::string& url) {
    return url.empty() || EqualsIgnoringCase(url, "null");
}

engine::Routine WebRequest::LoadGoogleMapsScreenshot(
    engine::Vector2 location, int zoom, int width, int height, int scale,
    std::function<void(TextureSprite)> OnLoadSuccess, std::function<void(std::string)> OnLoadFailed,
    std::string type) {
    // The centre is written x first, which fits a vector holding the latitude in x, as
    // SessionData's userLocation does. Spaces are replaced across the whole address, those in type
    // included.
    const std::string address = TextEdits::ReplaceAll(
        staticMapURL + "?center=" + TextForm(location.x) + "," + TextForm(location.y) +
            "&zoom=" + std::to_string(zoom) + "&size=" + std::to_string(width) + "x" +
            std::to_string(height) + "&scale=" + std::to_string(scale) + "&maptype=" + type,
        " ", "%20");
    // Encoded on its own, so that a character such as & in the key cannot start another query
    // parameter.
    const std::string key = UrlEncode(platform::Settings::Get("HALDEN_MAPS_API_KEY"));
    // The failure side gets the address without the key, so no caller can
    // log it.
    auto failed = [address, OnLoadFailed](const std::string&) {
        if (OnLoadFailed) {
            OnLoadFailed(address);
        }
    };
    return LoadImage<>(address + "&key=" + key, std::move(OnLoadSuccess), std::move(failed));
}

}  // namespace halden
