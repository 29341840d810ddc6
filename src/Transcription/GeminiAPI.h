#pragma once
// The paths and header names of Gemini's Files and Interactions APIs, shared by the client
// and the fake service the checks serve. Constants only; any thread.

namespace pm::GeminiAPI {

inline constexpr char kKeyHeader[] = "x-goog-api-key";
inline constexpr char kUploadProtocolHeader[] = "X-Goog-Upload-Protocol";
inline constexpr char kUploadCommandHeader[] = "X-Goog-Upload-Command";
inline constexpr char kUploadLengthHeader[] = "X-Goog-Upload-Header-Content-Length";
inline constexpr char kUploadTypeHeader[] = "X-Goog-Upload-Header-Content-Type";
inline constexpr char kUploadOffsetHeader[] = "X-Goog-Upload-Offset";
inline constexpr char kUploadURLHeader[] = "x-goog-upload-url";  // lower case, as answers are read

inline constexpr char kStartCommand[] = "start";
inline constexpr char kFinishCommand[] = "upload, finalize";

inline constexpr char kUploadPath[] = "/upload/v1beta/files";
inline constexpr char kVersionPath[] = "/v1beta/";  // followed by a file's name or an interaction's path
inline constexpr char kInteractionsPath[] = "/v1beta/interactions";
inline constexpr char kInteractionPrefix[] = "interactions/";

} // namespace pm::GeminiAPI
