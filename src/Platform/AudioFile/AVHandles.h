#pragma once
// Owners of the FFmpeg handles the audio files use: each frees its handle in one place; and
// the one way a file is opened for FFmpeg to read.
// Owns nothing beyond the handle it holds; used by one thread at a time, like the handle.
// The C headers stay in AVHandles.cpp.

#include <QString>
#include <memory>

struct AVFormatContext;
struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct SwrContext;
struct AVDictionary;
struct AVFilterGraph;

namespace pm::AV {

struct InputDeleter { void operator()(AVFormatContext* context) const; };
struct OutputDeleter { void operator()(AVFormatContext* context) const; };  // closes its file too
struct CodecDeleter { void operator()(AVCodecContext* context) const; };
struct FrameDeleter { void operator()(AVFrame* frame) const; };
struct PacketDeleter { void operator()(AVPacket* packet) const; };
struct ResamplerDeleter { void operator()(SwrContext* context) const; };
struct FilterGraphDeleter { void operator()(AVFilterGraph* graph) const; };  // frees its filters too

using Input = std::unique_ptr<AVFormatContext, InputDeleter>;
using Output = std::unique_ptr<AVFormatContext, OutputDeleter>;
using Codec = std::unique_ptr<AVCodecContext, CodecDeleter>;
using Frame = std::unique_ptr<AVFrame, FrameDeleter>;
using Packet = std::unique_ptr<AVPacket, PacketDeleter>;
using Resampler = std::unique_ptr<SwrContext, ResamplerDeleter>;
using FilterGraph = std::unique_ptr<AVFilterGraph, FilterGraphDeleter>;

// Options handed to FFmpeg; what FFmpeg leaves in it is freed with it.
class Dictionary {
public:
    Dictionary() = default;
    Dictionary(const Dictionary&) = delete;
    Dictionary& operator=(const Dictionary&) = delete;
    ~Dictionary();
    void set(const char* key, const char* value);
    AVDictionary** address() { return &m_dictionary; }

private:
    AVDictionary* m_dictionary = nullptr;
};

// FFmpeg's own messages go to stderr only from errors on: failures reach callers as errors.
void quietLogs();

// Throws AudioFileError when `result` is an FFmpeg error number (negative).
void check(int result);

// Each throws AudioFileError when FFmpeg gives no handle.
Frame makeFrame();
Packet makePacket();
// The file opened for reading, its streams' parameters found; anything but a regular file
// is refused before FFmpeg sees the path. Throws the FileError of a path that can't be opened
// as a regular file, and AudioFileError for damaged RIFF sizes or what FFmpeg refuses.
Input openRegularInput(const QString& path);
// As openRegularInput, with every failure an AudioFileError.
Input openInput(const QString& path);

} // namespace pm::AV
