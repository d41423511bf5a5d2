#pragma once
// Engine log: info, warning and error lines to stderr and to any attached sinks.
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

namespace Log {
void Info(std::string_view msg);
void Warning(std::string_view msg);
void Error(std::string_view msg);
void Write(LogLevel level, std::string_view msg);

// Sinks see every line (tests capture them). Returns an id for RemoveSink.
int AddSink(std::function<void(LogLevel, std::string_view)> sink);
void RemoveSink(int id);
// Lines below this level are not printed to stderr (sinks still see them).
void SetStderrLevel(LogLevel level);
// Keeps only the last 4 characters of an identifier, token or receipt.
std::string Redact(std::string_view secret);
}  // namespace Log

}  // namespace engine
