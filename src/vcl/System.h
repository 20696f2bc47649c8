// Basic types of the class library layer: code page 932 byte strings, exceptions and formatting.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

// Every text of the program is a byte string in code page 932. Lengths, offsets and limits count
// bytes; a lead byte and its trail byte are one character wherever characters matter.
using AnsiString = std::string;

class TObject {
public:
    virtual ~TObject() = default;
    // Runs once the most-derived constructor has finished, for objects made by NewObject or
    // MakeObject: the place for the virtual calls (factory hooks) that a constructor cannot
    // dispatch to a subclass. An exception from it deletes the object again.
    virtual void AfterConstruction() {}
};

// Two-phase creation: constructs T, then calls its AfterConstruction. A class whose construction
// calls overridable hooks keeps its constructor protected and befriends ::TCreation, so it is
// made only this way.
struct TCreation {
    template <class T, class... A>
    static T* New(A&&... Args)
    {
        T* obj = new T(std::forward<A>(Args)...);
        try {
            obj->AfterConstruction();
        } catch (...) {
            delete obj;
            throw;
        }
        return obj;
    }
};

// An object for an owner (a component's owner deletes it) or a raw owner of the caller's.
template <class T, class... A>
T* NewObject(A&&... Args)
{
    return TCreation::New<T>(std::forward<A>(Args)...);
}

template <class T, class... A>
std::unique_ptr<T> MakeObject(A&&... Args)
{
    return std::unique_ptr<T>(TCreation::New<T>(std::forward<A>(Args)...));
}

using TNotifyEvent = std::function<void(TObject* Sender)>;

// Root of the exceptions the program raises; Message() is the text shown to the user.
class Exception : public std::exception {
public:
    explicit Exception(AnsiString msg) : FMessage(std::move(msg)) {}
    const AnsiString& Message() const { return FMessage; }
    const char* what() const noexcept override { return FMessage.c_str(); }

private:
    AnsiString FMessage;
};

// The silent exception: it ends the current operation without a message box.
class EAbort : public Exception { using Exception::Exception; };
[[noreturn]] void Abort();
class EOutOfMemory : public Exception { using Exception::Exception; };
class EListError : public Exception { using Exception::Exception; };
class EStringListError : public Exception { using Exception::Exception; };
class EStreamError : public Exception { using Exception::Exception; };
class EFOpenError : public EStreamError { using EStreamError::EStreamError; };
class EFCreateError : public EStreamError { using EStreamError::EStreamError; };
class EReadError : public EStreamError { using EStreamError::EStreamError; };
class EWriteError : public EStreamError { using EStreamError::EStreamError; };
class EConvertError : public Exception { using Exception::Exception; };

// The class library's message texts that the program shows.
namespace vclmsg {
extern const char* const SListIndexError;
extern const char* const SFOpenError;
extern const char* const SFCreateError;
extern const char* const SReadError;
extern const char* const SWriteError;
extern const char* const SAssignError;
extern const char* const SOperationAborted;
extern const char* const SOutOfMemory;
extern const char* const SUnknownException;
}  // namespace vclmsg

// printf-style formatting into a byte string.
AnsiString Format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

AnsiString IntToStr(long long v);
int StrToIntDef(const AnsiString& s, int def);
int StrToInt(const AnsiString& s);  // raises EConvertError
