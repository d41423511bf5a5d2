/*
 * Stores text records as enciphered files and reads them back. Saving runs the text through
 * EncryptionData and then either replaces the file at once or queues the work on the engine's
 * FileWriter. Because both routes can reach the same path, SaveToJSON and ReadFile wait for a
 * queued write before they touch the file. Empty text bypasses the cipher in both directions,
 * since EncryptionData refuses it.
 */
#include "src/playerdata/FileHandler.h"

#include "engine/core/Log.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/FileWriter.h"
#include "engine/storage/Files.h"
#include "src/common/LogData.h"
#include "src/playerdata/EncryptionData.h"

namespace Tobrel::Demo {

namespace {

const char* ReadErrorPrefix(engine::FileErrorKind kind, bool chunked) {
  switch (kind) {
    case engine::FileErrorKind::Access:
      return chunked ? "UnauthorizedAccessException while reading file in chunks: "
                     : "UnauthorizedAccessException while reading file: ";
    case engine::FileErrorKind::Io:
      return chunked ? "IOException while reading file in chunks: " : "IOException while reading file: ";
    default:
      return chunked ? "Exception while reading file in chunks: " : "Exception while reading file: ";
  }
}

}  // namespace

// A folder that cannot be created is only logged; the path is returned all the same, and the
// caller's own read or write then reports the failure.
std::filesystem::path FileHandler::GetPath(std::string_view name, std::string_view folder) {
  const auto dir = engine::DataFolder::Path() / std::filesystem::path(folder);
  engine::FileError error;
  if (!engine::Files::CreateFolder(dir, &error)) engine::Log::Error("Cannot create the folder: " + error.message);
  return dir / std::filesystem::path(name);
}

bool FileHandler::FileExits(std::string_view name, std::string_view folder) {
  const auto path = engine::DataFolder::Path() / std::filesystem::path(folder) / std::filesystem::path(name);
  // A queued write counts as existing, though the file may not be on disk yet.
  return engine::FileWriter::Current().IsPending(path) || engine::Files::Exists(path);
}

bool FileHandler::SaveToJSON(std::string_view jsonText, std::string_view name, std::string_view folder,
                             std::string* error) {
  std::string content;
  // Empty text leaves content empty, which ReadFile later gives back as empty text and not as an
  // error.
  if (!jsonText.empty()) {
    auto encrypted = EncryptionData::Encrypt(jsonText, error);
    if (!encrypted) return false;
    content = std::move(*encrypted);
  }
  const auto path = GetPath(name, folder);
  // An older background write must not land over this one.
  engine::FileWriter::Current().Wait(path);
  engine::FileError fileError;
  if (!engine::Files::WriteAtomic(path, content, &fileError)) {
    if (error) *error = fileError.message;
    return false;
  }
  return true;
}

void FileHandler::SaveInBackground(std::function<std::string()> jsonText, std::string_view name, SaveDone done) {
  // The cipher is copied here, on the calling thread, so the writer thread does not read the
  // settings and a later key change leaves this save alone.
  engine::FileWriter::Content content = [json = std::move(jsonText), cipher = EncryptionData::FileCipher()](
                                            std::string* error) -> std::optional<std::string> {
    const std::string text = json ? json() : std::string();
    if (text.empty()) return std::string();
    return EncryptionData::Encrypt(cipher, text, error);
  };
  engine::FileWriter::Current().Write(GetPath(name, name), std::move(content), std::move(done));
}

std::optional<std::string> FileHandler::ReadFile(std::string_view name, std::string_view folder, std::string* error) {
  const auto path = GetPath(name, folder);
  engine::FileWriter::Current().Wait(path);
  std::string raw = ReadRaw(path);
  // Covers a missing and an unreadable file too, as ReadRaw logs those and returns empty text.
  if (raw.empty()) return raw;
  return EncryptionData::Decrypt(raw, error);
}

std::string FileHandler::ReadRaw(const std::filesystem::path& path) {
  const std::string shown = path.string();
  auto size = engine::Files::Size(path);
  if (!size) {
    if (!engine::Files::Exists(path)) {
      engine::Log::Error("File not found: " + shown);
      return {};
    }
    engine::Log::Error(std::string(ReadErrorPrefix(engine::FileErrorKind::None, false)) + shown +
                       ". Exception: not a regular file");
    return {};
  }
  engine::FileError error;
  // A file of exactly 10,485,760 bytes is still read in one go.
  if (*size > kMaxReadAtOnce) {
    LogData::Log("File is too large to read at once: " + shown + ", Size: " + std::to_string(*size) + " bytes");
    std::string text;
    text.reserve(static_cast<std::size_t>(*size));
    const bool ok = engine::Files::ReadChunks(
        path, kChunkSize,
        [&](std::string_view chunk) {
          text.append(chunk);
          return true;
        },
        &error);
    // What was appended so far is dropped: part of a ciphertext would be of no use to Decrypt.
    if (!ok) {
      engine::Log::Error(std::string(ReadErrorPrefix(error.kind, true)) + shown + ". Exception: " + error.message);
      return {};
    }
    return text;
  }
  auto text = engine::Files::ReadAll(path, &error);
  if (!text) {
    // The size was found a moment ago, so the file went away in between.
    if (error.kind == engine::FileErrorKind::NotFound) {
      engine::Log::Error("File not found: " + shown);
      return {};
    }
    engine::Log::Error(std::string(ReadErrorPrefix(error.kind, false)) + shown + ". Exception: " + error.message);
    return {};
  }
  return std::move(*text);
}

}  // namespace Tobrel::Demo
