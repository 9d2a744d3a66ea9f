// The HTTP helper: static operations that send a request through the
// platform's web-request service, wait for it without blocking the frame loop
// (each returns a routine for the caller to start on a component) and hand
// the outcome to callbacks. A request object lives from its start to the
// handling of its outcome.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "data/Texture2D.h"
#include "data/json/JsonReader.h"
#include "engine/Component.h"
#include "engine/Log.h"
#include "engine/Routine.h"
#include "platform/Http.h"

namespace halden {

class WebRequest {
  public:
    // One entry of a form; file parts carry a file name and a media type.
    struct FormEntry {
        std::string key;
        std::string value;
        std::string fileName;
        std::string contentType;

        bool IsFile() const { return !fileName.empty(); }
    };

    using ByteArray = std::vector<std::uint8_t>;

    // A finished request succeeded: no connection or protocol error (status
    // 400 or above) and no error text.
    static bool NoErrorsHappened(const platform::HttpResponse& response);

    // GET of `url` decoded into a T. On success the body is logged and every
    // "@attributes" in it becomes "dataAttributes" before decoding; a body
    // that does not decode takes the failure callback.
    template <class T>
    static engine::Routine Call(std::string url, std::function<void(T)> RequestSuccess,
                                std::function<void()> RequestFailed);
    // POST of the form GetForm builds from `formStruct`; nothing is reported.
    template <json::Record T>
    static engine::Routine Call(std::string url, const T& formStruct);
    // The same POST with the answer's text handed on.
    template <json::Record T>
    static engine::Routine Call(std::string url, const T& formStruct,
                                std::function<void(std::string)> RequestSuccess,
                                std::function<void(std::string)> RequestFailed);
    // GETs: nothing reported; a plain outcome; the body text on either side.
    static engine::Routine Call(std::string url);
    static engine::Routine Call(std::string url, std::function<void()> RequestSuccess,
                                std::function<void()> RequestFailed);
    static engine::Routine Call(std::string url, std::function<void(std::string)> RequestSuccess,
                                std::function<void(std::string)> RequestFailed);

    // The completion step shared by the shapes above: outcome test, then the
    // matching callback with the body or the error text.
    static void WebRequestCallback(const platform::HttpResponse& response,
                                   const std::function<void(std::string)>& onSuccess,
                                   const std::function<void(std::string)>& onFailure);

    // One entry per field of the record, in declaration order, keyed by the
    // field's name: texts as they are (null as empty), numbers and flags in
    // their text form, byte arrays as a file part, sprites as a PNG file
    // part, arrays as key[] entries.
    template <json::Record T>
    static std::vector<FormEntry> GetForm(const T& formStruct);
    // URL-encoded when no entry is a file, multipart otherwise.
    static platform::HttpRequest FormRequest(std::string url, const std::vector<FormEntry>& form);
    static std::string UrlEncode(std::string_view text);

    // Images.
    static std::string GetGoodUrl(const std::string& url);
    static std::optional<Texture2D> GetTexture(const platform::HttpResponse& response);
    static bool ImageWasIncorrectlyLoaded(const Texture2D& texture);
    static TextureSprite ConvertTexture2DToSprite(Texture2D texture);
    // The indexes travel unchanged to either callback.
    template <class... Index>
    static engine::Routine LoadImage(
        std::string url,
        std::type_identity_t<std::function<void(TextureSprite, Index...)>> OnLoadSuccess,
        std::type_identity_t<std::function<void(std::string, Index...)>> OnLoadFailed,
        Index... indexes);
    // Starts every download on `script` at once and calls `callback` when all
    // ended, with the pictures in the order they arrived; an empty address
    // or "null" fails at once. Each entry is an address and its indexes (one
    // int; an int and a text; two ints).
    template <class... Index>
    static void LoadImagesFromArray(
        engine::Component& script,
        const std::vector<std::tuple<std::string, Index...>>& urlAndIndexes,
        std::type_identity_t<std::function<void(std::vector<std::tuple<TextureSprite, Index...>>)>>
            callback,
        std::type_identity_t<std::function<void(std::string, Index...)>> OnLoadFailed);
    static engine::Routine LoadGoogleMapsScreenshot(
        engine::Vector2 location, int zoom, int width, int height, int scale,
        std::function<void(TextureSprite)> OnLoadSuccess,
        std::function<void(std::string)> OnLoadFailed, std::string type);
    // The static-map endpoint (a test points it at loopback); the key comes
    // from the settings.
    static inline std::string staticMapURL = "https://maps.googleapis.com/maps/api/staticmap";

    // How long a whole transfer of each kind may take before it is aborted
    // as a failure: a server that trickles its answer cannot hold the app.
    struct Deadlines {
        double document;  // the GETs of texts and records
        double form;      // the form POSTs
        double picture;   // the image downloads
    };
    static inline Deadlines deadlines{120, 60, 30};
    // A GET of a text or record, under the document deadline.
    static platform::HttpRequest DocumentRequest(std::string url);

    // Sends the request, waits frame by frame until it ended, and hands the
    // outcome on.
    static engine::Routine Send(platform::HttpRequest request,
                                std::function<void(platform::HttpResponse)> done);

    static std::string RenameAttributes(std::string body);

  private:
    static bool IsMissingAddress(const std::string& url);
    static std::string DatedFileName(std::string_view extension);
    template <class V>
    static void AddEntries(std::vector<FormEntry>& form, std::string_view key, const V& value);
    static std::string TextForm(float value);
};

template <class T>
engine::Routine WebRequest::Call(std::string url, std::function<void(T)> RequestSuccess,
                                 std::function<void()> RequestFailed) {
    auto decode = [RequestSuccess, RequestFailed](std::string body) {
        engine::Log::Info(body);
        T record{};
        json::JsonReader reader;
        if (!reader.Read(RenameAttributes(std::move(body)), record)) {
            if (RequestFailed) {
                RequestFailed();
            }
            return;
        }
        if (RequestSuccess) {
            RequestSuccess(std::move(record));
        }
    };
    auto fail = [RequestFailed](const std::string&) {
        if (RequestFailed) {
            RequestFailed();
        }
    };
    return Send(DocumentRequest(std::move(url)), [decode, fail](platform::HttpResponse response) {
        WebRequestCallback(response, decode, fail);
    });
}

template <json::Record T>
engine::Routine WebRequest::Call(std::string url, const T& formStruct) {
    return Send(FormRequest(std::move(url), GetForm(formStruct)), nullptr);
}

template <json::Record T>
engine::Routine WebRequest::Call(std::string url, const T& formStruct,
                                 std::function<void(std::string)> RequestSuccess,
                                 std::function<void(std::string)> RequestFailed) {
    return Send(FormRequest(std::move(url), GetForm(formStruct)),
                [RequestSuccess, RequestFailed](platform::HttpResponse response) {
                    WebRequestCallback(response, RequestSuccess, RequestFailed);
                });
}

template <json::Record T>
std::vector<WebRequest::FormEntry> WebRequest::GetForm(const T& formStruct) {
    std::vector<FormEntry> form;
    std::apply(
        [&](const auto&... field) {
            (AddEntries(form, field.name, formStruct.*(field.member)), ...);
        },
        T::Fields());
    return form;
}

template <class V>
void WebRequest::AddEntries(std::vector<FormEntry>& form, std::string_view key, const V& value) {
    if constexpr (std::is_same_v<V, std::string>) {
        form.push_back({std::string(key), value, "", ""});
    } else if constexpr (std::is_same_v<V, ByteArray>) {
        engine::Log::Info("value is byte");
        form.push_back({std::string(key), std::string(value.begin(), value.end()),
                        DatedFileName(".mp4"), "video/mp4"});
        engine::Log::Info("Passa Por aqui");
    } else if constexpr (std::is_same_v<V, TextureSprite>) {
        form.push_back(
            {std::string(key), value.texture.EncodePng(), DatedFileName(".png"), "image/png"});
    } else if constexpr (requires { value.begin(); }) {
        for (const auto& element : value) {
            AddEntries(form, std::string(key) + "[]", element);
        }
    } else if constexpr (std::is_same_v<V, bool>) {
        form.push_back({std::string(key), value ? "True" : "False", "", ""});
    } else if constexpr (std::is_same_v<V, float>) {
        form.push_back({std::string(key), TextForm(value), "", ""});
    } else if constexpr (std::is_enum_v<V>) {
        form.push_back({std::string(key), std::string(NameOf(value)), "", ""});
    } else {
        static_assert(std::is_integral_v<V>, "no form text for this type");
        form.push_back({std::string(key), std::to_string(value), "", ""});
    }
}

template <class... Index>
engine::Routine WebRequest::LoadImage(
    std::string url,
    std::type_identity_t<std::function<void(TextureSprite, Index...)>> OnLoadSuccess,
    std::type_identity_t<std::function<void(std::string, Index...)>> OnLoadFailed,
    Index... indexes) {
    platform::HttpRequest request{"GET", GetGoodUrl(url), "", "", deadlines.picture};
    return Send(std::move(request), [=](platform::HttpResponse response) {
        std::optional<Texture2D> texture = GetTexture(response);
        if (texture) {
            if (OnLoadSuccess) {
                OnLoadSuccess(ConvertTexture2DToSprite(std::move(*texture)), indexes...);
            }
        } else if (OnLoadFailed) {
            OnLoadFailed(url, indexes...);
        }
    });
}

template <class... Index>
void WebRequest::LoadImagesFromArray(
    engine::Component& script, const std::vector<std::tuple<std::string, Index...>>& urlAndIndexes,
    std::type_identity_t<std::function<void(std::vector<std::tuple<TextureSprite, Index...>>)>>
        callback,
    std::type_identity_t<std::function<void(std::string, Index...)>> OnLoadFailed) {
    using Loaded = std::vector<std::tuple<TextureSprite, Index...>>;
    struct Batch {
        size_t pending = 0;
        Loaded loaded;
        std::function<void(Loaded)> callback;

        void Done() {
            if (--pending == 0 && callback) {
                callback(std::move(loaded));
            }
        }
    };
    auto batch = std::make_shared<Batch>();
    batch->pending = urlAndIndexes.size() + 1;  // held until every download started
    batch->callback = std::move(callback);
    auto failed = [batch, OnLoadFailed](std::string url, Index... indexes) {
        if (OnLoadFailed) {
            OnLoadFailed(std::move(url), indexes...);
        }
        batch->Done();
    };
    for (const auto& entry : urlAndIndexes) {
        std::apply(
            [&](const std::string& url, const Index&... indexes) {
                if (IsMissingAddress(url)) {
                    failed(url, indexes...);
                    return;
                }
                script.StartCoroutine(LoadImage<Index...>(
                    url,
                    [batch](TextureSprite sprite, Index... loadedIndexes) {
                        batch->loaded.emplace_back(std::move(sprite), loadedIndexes...);
                        batch->Done();
                    },
                    failed, indexes...));
            },
            entry);
    }
    batch->Done();
}

}  // namespace halden
