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
// first is taken (so an older name that begins a newer one takes its beginning). A value goes
// in as it stands: it is data, never searched for names again, so a value that holds a name
// (its own or another's) keeps it as text.
TKvsScript::TScriptText TKvsScript::Expand(const AnsiString& Text, bool Whole) const
{
    if (FVariables.empty()) return TScriptText(Text);
    const int eq = Whole ? 0 : PosOutsideBrackets(Text, '=');
    const bool assignment = eq != 0 && !Contains(Text, "==") && !Contains(Text, "#=");
    const AnsiString region = assignment ? Trim(std::string_view(Text).substr(static_cast<size_t>(eq))) : Text;
    TScriptText out;
    if (assignment) out.AppendWritten(Text.substr(0, static_cast<size_t>(eq)) + " ");
    const std::string_view r = region;
    size_t pos = 0, checked = 0;
    unsigned steps = 0;
    for (;;) {
        if ((++steps & 1023) == 0 || out.size() - checked > (1u << 20)) {
            CheckBudget();
            checked = out.size();
        }
        const size_t p = r.find('$', pos);  // '$' is below 0x40: never a trail byte
        if (p == std::string_view::npos) {
            out.AppendWritten(r.substr(pos));
            break;
        }
        const TVarInfo* v = VariableAt(r, p, 0);
        if (!v) {
            out.AppendWritten(r.substr(pos, p + 1 - pos));
            pos = p + 1;
            continue;
        }
        out.AppendWritten(r.substr(pos, p - pos));
        pos = p + v->Name.size();
        // Refused before it is built: a statement that would pass the limit never runs.
        if (out.size() + v->Value.size() > MaxTextSize) {
            if (FRuns > 0) Abort(TooLargeText());
            FTooLarge = true;
            return TScriptText(Text);
        }
        out.AppendValue(v->Value);
    }
    return out;
}

void TKvsScript::AssignVariable(const AnsiString& Statement)
{
    if (Statement.find('$') == AnsiString::npos) return;  // '$' is below 0x40
    AssignVariable(Expand(Statement));
}

void TKvsScript::AssignVariable(const TScriptText& Statement)
{
    const int eq = PosOutsideBrackets(Statement, '=');
    if (eq == 0) return;
    const TScriptText name = Statement.Sub(0, static_cast<size_t>(eq - 1)).Trimmed();
    // The left side is never substituted; a name that a value made is no name.
    if (!StartsWith(name.Text(), "$") || name.HasValue()) return;
    SetVariable(name.Text(), Statement.Sub(static_cast<size_t>(eq)).Trimmed().Unquoted().Text());
}

void TKvsScript::RunStatement(TScriptText& Statement)
{
    DispatchCall(Statement);
    if (PosOutsideBrackets(Statement, '=') != 0) AssignVariable(Statement);
}

bool TKvsScript::DispatchCall(AnsiString& Statement)
{
    TScriptText s = Expand(Statement);
    const bool call = DispatchCall(s);
    Statement = s.Text();
    return call;
}

bool TKvsScript::DispatchCall(TScriptText& Statement)
{
    // Only the written text is looked at: brackets, the "=" and a host-object dot that a value
    // brought in do not count, so a value never becomes a call or more arguments.
    const TScriptText& s = Statement;
    const size_t open = s.Find('(');
    if (open == AnsiString::npos || s.IsValue(s.size() - 1) || s.Text().back() != ')') return false;  // not empty: it holds "("
    const size_t close = s.size() - 1;
    const TScriptText argText = s.Sub(open + 1, close - open - 1);
    std::vector<AnsiString> args;
    SplitArguments(argText, ",", args);

    TScriptText left, call = s;
    const int eq = PosOutsideBrackets(s, '=');
    if (eq != 0) {
        left = s.Sub(0, static_cast<size_t>(eq)).Trimmed();
        call = s.Sub(static_cast<size_t>(eq)).Trimmed();
    }
    const bool host = PosOutsideBrackets(call, '.') != 0;
    const size_t callOpen = call.Find('(');
    AnsiString callText = call.Text();
    TScriptText name;
    bool refused = false;
    if (!host) {
        name = call.Sub(0, callOpen);
        refused = name.HasValue();
        if (refused) RefuseCall(callText, "NULL", ekMthdNotFound);
        else CallBuiltin(callText, name.Text(), args);
    } else {
        const int d = LastDotBeforeBracket(call);
        // The object's path may come from a value ($this): it only names a component.
        const AnsiString path = d > 0 ? call.Sub(0, static_cast<size_t>(d - 1)).Text() : AnsiString();
        name = d > 0 && callOpen != AnsiString::npos ? call.Sub(static_cast<size_t>(d), callOpen - static_cast<size_t>(d))
                                                     : call.Sub(0, callOpen);
        refused = name.HasValue();
        if (refused) RefuseCall(callText, path, ekMthdMNotFound);
        else CallHostMethod(callText, path, name.Text(), args);
    }
    // The result is data; only the quotes around it are syntax.
    TScriptText result;
    if (callText == call.Text()) {
        result = call;
    } else if (callText.size() >= 2 && callText.front() == '"' && callText.back() == '"') {
        result.AppendWritten("\"");
        result.AppendValue(std::string_view(callText).substr(1, callText.size() - 2));
        result.AppendWritten("\"");
    } else {
        result.AppendValue(callText);
    }
    if (eq != 0) {
        left.AppendWritten(" ");
        left.Append(result);
        Statement = std::move(left);
    } else {
        Statement = std::move(result);
    }
    if (!refused) LogCall("function", name.Text(), argText.Text());
    return true;
}

void TKvsScript::RefuseCall(AnsiString& CallText, const AnsiString& Object, int Kind)
{
    ReportError(Object, Kind, CallText);
    CallText = "\"\"";
}

void TKvsScript::PutResult(AnsiString& CallText, const AnsiString& Name, const AnsiString& Result)
{
    const AnsiString quoted = "\"" + Result + "\"";
    const size_t p = Name.empty() ? 0 : AnsiFind(CallText, Name);
    const size_t q = CallText.rfind(')');  // ')' is below 0x40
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
    const size_t open = CallText.find('(');   // '(' and ')' are below 0x40
    const size_t close = CallText.rfind(')');
    const AnsiString name = CallText.substr(0, open);
    const AnsiString argText = open != AnsiString::npos && close != AnsiString::npos && close > open
                                   ? CallText.substr(open + 1, close - open - 1) : AnsiString();
    std::vector<AnsiString> args;
    if (!argText.empty()) SplitArguments(argText, ",", args);
    if (!RunUserFunctionWith(name, args, true)) ReportError("NULL", ekMthdNotFound, CallText);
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
    // Conditions are split and their operators found in the text as written; only the operands
    // are substituted, so a value can hold "&&", "==" or "inc" without changing the condition.
    if (Trim(Condition).empty()) return true;
    std::vector<AnsiString> pieces;
    if (AnsiFind(Condition, "&&") != AnsiString::npos) {
        SplitArguments(Condition, "&&", pieces);
        for (const AnsiString& p : pieces)
            if (!EvaluatePiece(p, AsWritten)) return false;
        return true;
    }
    if (AnsiFind(Condition, "||") != AnsiString::npos) {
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
        at = AnsiFind(Piece, o);
        if (at != AnsiString::npos) {
            op = o;
            break;
        }
    }
    if (!op) {
        Piece += " == 1";
        op = "==";
        at = AnsiFind(Piece, op);
    }
    AnsiString oper = op;
    if (oper == "inc" && Piece.compare(at, 7, "include") == 0) oper = "include";
    if (oper == "exc" && Piece.compare(at, 7, "exclude") == 0) oper = "exclude";
    auto operand = [&](std::string_view Written) { return Expand(Trim(Written), true).Unquoted().Text(); };
    AnsiString left = operand(std::string_view(Piece).substr(0, at));
    AnsiString right = operand(std::string_view(Piece).substr(at + oper.size()));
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
