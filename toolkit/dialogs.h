// The two standard modal messages, each with one "OK" button, centred on the screen.
#pragma once

#include <functional>
#include <string>

namespace toolkit {

enum class MessageKind { Plain, Information };

// Titled with the application's title, no icon.
void showMessage(const std::string& text);
// Titled "Informationen", with the information icon.
void showInformation(const std::string& text);

// Receives the messages instead of the screen while set; tests answer dialogs this way.
using MessageSink = std::function<void(MessageKind, const std::string& title, const std::string& text)>;
MessageSink replaceMessageSink(MessageSink sink);

}  // namespace toolkit
