// The expression side of scripts: variables and substitution, assignment, call dispatch, user functions and conditions.
#include "script/Tkvsscript.h"

#include <algorithm>

#include "script/KvsText.h"
#include "script/Uscriptassist.h"

using kvs::Contains;
using kvs::StartsWith;
using kvs::Trim;

AnsiString TKvsScript::VariableValue(const AnsiString& Name, bool* Found) const
{
    auto it = FVarIndex.find(Name);
    if (Found) *Found = it != FVarIndex.end();
    return it == FVarIndex.end() ? AnsiString() : FVariables[it->second].Value;
}

void TKvsScript::SetVariable(const AnsiString& Name, const AnsiString& Value)
{
    if (Value.size() > MaxTextSize) {
        FTooLarge = true;  // the run ends at its next statement; the variable keeps its value
        return;
    }
    auto it = FVarIndex.find(Name);
    if (it != FVarIndex.end()) {
        FVariables[it->second].Value = Value;
    } else {
        FVarIndex.emplace(Name, FVariables.size());
        FVariables.push_back({Name, Value});
        const auto at = std::lower_bound(FNameLengths.begin(), FNameLengths.end(), Name.size());
        if (at == FNameLengths.end() || *at != Name.size()) FNameLengths.insert(at, Name.size());
    }
    if (FAssistForm && AssistShowing()) FAssistForm->VariablesChanged();
    if (!FListeners.empty())
        NotifyListeners([](TListener& l) { if (l.VariablesChanged) l.VariablesChanged(); });
}

const TKvsScript::TVarInfo* TKvsScript::VariableAt(std::string_view S, size_t P, size_t Min) const
{
    const TVarInfo* best = nullptr;
    for (size_t length : FNameLengths) {
        if (length == 0) continue;
        if (P + length > S.size()) break;
        const auto it = FVarIndex.find(S.substr(P, length));
        if (it != FVarIndex.end() && it->second >= Min && (!best || &FVariables[it->second] < best))
            best = &FVariables[it->second];
    }
    return best;
}

// One pass over the text. Where names of several variables begin at one place, the one created
// first is taken (so an older name that begins a newer one takes its beginning), and a value
// put in is searched again only for variables created after its own, as if each variable had
// been substituted over the whole text in the order of the table. A value that holds its own
// name therefore never recurs.
AnsiString TKvsScript::ExpandVariables(const AnsiString& Text) const
{
    if (FVariables.empty()) return Text;
    const int eq = PosOutsideBrackets(Text, '=');
    const bool assignment = eq != 0 && !Contains(Text, "==") && !Contains(Text, "#=");
    const AnsiString region = assignment ? Trim(std::string_view(Text).substr(static_cast<size_t>(eq))) : Text;
    // The texts being walked: the region, and the values put into it that may hold names.
    struct TPiece {
        std::string_view Text;
        size_t Pos;
        size_t Min;  // variables before this table index are done with it
    };
    std::vector<TPiece> pieces{{region, 0, 0}};
    AnsiString out;
    out.reserve(region.size());
    unsigned steps = 0;
    while (!pieces.empty()) {
        if ((++steps & 1023) == 0) CheckBudget();
        TPiece& piece = pieces.back();
        const size_t p = piece.Text.find('$', piece.Pos);
        if (p == std::string_view::npos) {
            out.append(piece.Text.substr(piece.Pos));
            pieces.pop_back();
            continue;
        }
        const TVarInfo* v = VariableAt(piece.Text, p, piece.Min);
        if (!v) {
            out.append(piece.Text.substr(piece.Pos, p + 1 - piece.Pos));
            piece.Pos = p + 1;
            continue;
        }
        out.append(piece.Text.substr(piece.Pos, p - piece.Pos));
        piece.Pos = p + v->Name.size();
        const size_t next = static_cast<size_t>(v - FVariables.data()) + 1;
        if (next < FVariables.size() && v->Value.find('$') != AnsiString::npos) pieces.push_back({v->Value, 0, next});
        else out += v->Value;
        if (out.size() > MaxTextSize) {
            FTooLarge = true;  // the run ends at its next statement
            return Text;
        }
    }
    return assignment ? Text.substr(0, static_cast<size_t>(eq)) + " " + out : out;
}

void TKvsScript::AssignVariable(const AnsiString& Statement)
{
    if (Statement.find('$') == AnsiString::npos) return;
    const int eq = PosOutsideBrackets(Statement, '=');
    if (eq == 0) return;
    const AnsiString name = Trim(std::string_view(Statement).substr(0, static_cast<size_t>(eq - 1)));
    AnsiString value = StripQuotes(Trim(std::string_view(Statement).substr(static_cast<size_t>(eq))));
    if (value.find('$') != AnsiString::npos) value = ExpandVariables(value);
    if (!StartsWith(name, "$")) return;
    SetVariable(name, value);
}

bool TKvsScript::DispatchCall(AnsiString& Statement)
{
    // Only a dot in front of the call itself makes it a host-object call; a dotted variable on
    // the left of an assignment does not.
    {
        const int eq = PosOutsideBrackets(Statement, '=');
        const AnsiString callPart = eq != 0 ? Statement.substr(static_cast<size_t>(eq)) : Statement;
        Statement = ExpandVariables(Statement);
        const bool host = PosOutsideBrackets(callPart, '.') != 0;
        const size_t open = Statement.find('(');
        if (open == AnsiString::npos || Statement.back() != ')') return false;  // not empty: it holds "("
        const size_t close = Statement.rfind(')');
        const AnsiString argText = Statement.substr(open + 1, close - open - 1);
        std::vector<AnsiString> args;
        SplitArguments(argText, ",", args);

        AnsiString left, call = Statement;
        const int ceq = PosOutsideBrackets(Statement, '=');
        if (ceq != 0) {
            left = Trim(std::string_view(Statement).substr(0, static_cast<size_t>(ceq)));
            call = Trim(std::string_view(Statement).substr(static_cast<size_t>(ceq)));
        }
        AnsiString name;
        const size_t callOpen = call.find('(');
        if (!host) {
            name = call.substr(0, callOpen);
            CallBuiltin(call, name, args);
        } else {
            const int d = LastDotBeforeBracket(call);
            const AnsiString path = d > 0 ? call.substr(0, static_cast<size_t>(d - 1)) : AnsiString();
            name = d > 0 && callOpen != AnsiString::npos ? call.substr(static_cast<size_t>(d), callOpen - static_cast<size_t>(d)) : call.substr(0, callOpen);
            CallHostMethod(call, path, name, args);
        }
        Statement = ceq != 0 ? left + " " + call : call;
        LogCall("function", name, argText);
    }
    return true;
}

void TKvsScript::PutResult(AnsiString& CallText, const AnsiString& Name, const AnsiString& Result)
{
    const AnsiString quoted = "\"" + Result + "\"";
    const size_t p = CallText.find(Name);
    const size_t q = CallText.rfind(')');
    if (p == AnsiString::npos || q == AnsiString::npos || q < p) {
        CallText.insert(0, quoted);
        return;
    }
    CallText.replace(p, q - p + 1, quoted);
}

bool TKvsScript::CallHostMethod(AnsiString& CallText, const AnsiString& Path, const AnsiString& Method, const std::vector<AnsiString>& Args)
{
    TComponent* object = FindComponentByPath(Path);
    if (!object) {
        ReportError(Path, ekNoObject, CallText);
        return true;
    }
    static const char* const HostNames[] = {"LeftPanel", "StyleInspector", "ClassFinder", "FileSelector", "FileBar", "Memo"};
    bool known = false;
    for (const char* n : HostNames) known = known || object->Name() == n;
    if (!known) return true;
    auto it = FHostObjects.find(object->Name());
    if (it == FHostObjects.end()) {
        // The object's methods are not part of this build.
        ReportError(Path, ekMthdMNotFound, CallText);
        return true;
    }
    AnsiString value;
    switch (it->second(object, Method, Args, value)) {
    case hrNoMethod: ReportError(Path, ekMthdMNotFound, CallText); return true;
    case hrBadCount: ReportError(object->Name(), ekMthdVar, CallText); return false;
    case hrValue: PutResult(CallText, Path + "." + Method, value); return true;
    default: return true;
    }
}

void TKvsScript::RunUserFunction(const AnsiString& CallText)
{
    const size_t open = CallText.find('(');
    const size_t close = CallText.rfind(')');
    const AnsiString name = CallText.substr(0, open);
    const AnsiString argText = open != AnsiString::npos && close != AnsiString::npos && close > open
                                   ? CallText.substr(open + 1, close - open - 1) : AnsiString();
    std::vector<AnsiString> args;
    if (!argText.empty()) SplitArguments(argText, ",", args);
    if (!RunUserFunctionWith(name, args, false)) ReportError("NULL", ekMthdNotFound, CallText);
}

bool TKvsScript::RunUserFunctionWith(const AnsiString& Name, const std::vector<AnsiString>& Args, bool AsValues)
{
    ReturnValue.clear();
    AnsiString params;
    for (size_t i = 0; i < Args.size(); ++i) {
        if ((i & 255) == 255) CheckBudget();
        const AnsiString var = "$var" + IntToText(static_cast<long long>(i));
        if (AsValues) SetVariable(var, Args[i]);
        else AssignVariable(var + " = " + Args[i]);
        params += (i ? "," : "") + var;
    }
    const AnsiString header = "function " + Name + "(" + params + ")";
    std::vector<AnsiString> body;
    for (size_t i = 0; i < IncludeFiles.size(); ++i) {
        const AnsiString file = IncludeFiles[i];
        if (LoadBody(body, header, file)) {
            RunStatements(body);
            return true;
        }
    }
    return false;
}

bool TKvsScript::EvaluateCondition(const AnsiString& Condition, bool AsWritten)
{
    if (Trim(Condition).empty()) return true;
    std::vector<AnsiString> pieces;
    if (Contains(Condition, "&&")) {
        SplitArguments(Condition, "&&", pieces);
        for (const AnsiString& p : pieces)
            if (!EvaluatePiece(p, AsWritten)) return false;
        return true;
    }
    if (Contains(Condition, "||")) {
        SplitArguments(Condition, "||", pieces);
        for (const AnsiString& p : pieces)
            if (EvaluatePiece(p, AsWritten)) return true;
        return false;
    }
    return EvaluatePiece(Condition, AsWritten);
}

bool TKvsScript::EvaluatePiece(AnsiString Piece, bool AsWritten)
{
    static const char* const Operators[] = {"==", "!=", "inc", "exc", "include", "exclude", ">", "<"};
    const char* op = nullptr;
    size_t at = AnsiString::npos;
    for (const char* o : Operators) {
        at = Piece.find(o);
        if (at != AnsiString::npos) {
            op = o;
            break;
        }
    }
    if (!op) {
        Piece += " == 1";
        op = "==";
        at = Piece.find(op);
    }
    AnsiString oper = op;
    if (oper == "inc" && Piece.compare(at, 7, "include") == 0) oper = "include";
    if (oper == "exc" && Piece.compare(at, 7, "exclude") == 0) oper = "exclude";
    AnsiString left = StripQuotes(ExpandVariables(Trim(std::string_view(Piece).substr(0, at))));
    AnsiString right = StripQuotes(ExpandVariables(Trim(std::string_view(Piece).substr(at + oper.size()))));
    if (!AsWritten) {
        left = AnsiUpperCase(left);
        right = AnsiUpperCase(right);
    }
    if (oper == "==") return left == right;
    if (oper == "!=") return left != right;
    const bool occurs = !right.empty() && kvs::FindDbcs(left, right) != std::string_view::npos;
    if (oper == "inc" || oper == "include") return occurs;
    if (oper == "exc" || oper == "exclude") return !occurs;
    const int a = StrToIntDef(left, 0), b = StrToIntDef(right, 0);
    const int cmp = a != 0 && b != 0 ? (a < b ? -1 : a > b ? 1 : 0) : left.compare(right);
    return oper == ">" ? cmp > 0 : cmp < 0;
}
