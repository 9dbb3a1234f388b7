// Assignment statements compiled by list position: the second time a line target = value is
// run, with a target that the first run found to be a plain variable (or an element of one index)
// and a value that compiles, the line is compiled, and from then on it runs without its tokens
// being read again. Everything the statement does to variables, warnings and errors is done by
// the same code as for a line read from its tokens; the tokenizer is put where reading the line
// would have left it wherever that code may look at it.
#include "script/interpreter/Basic.h"

#include "script/interpreter/BasicNumbers.h"
#include "script/interpreter/ExpressionCompiler.h"

using namespace compiledforms;

namespace {

// The target and the value of the line from the target's name on; false when it is no
// assignment of one line that compiles.
bool CompileAssignment(ExpressionCompiler& compiler, int word, CompiledAssignment& assignment)
{
    assignment.word = word;
    int position = word + 1;
    if (compiler.Type(position) == '[') {
        position = word + 2;
        if (compiler.Type(position) == ']' ||
            !compiler.Levels(position, basiclevels::LEVEL_ADDITIVE, assignment.index) || compiler.Type(position) != ']')
            return false;
        assignment.element = true;
        ++position;
    }
    if (compiler.Type(position) != '=')
        return false;
    assignment.valueStart = position + 1;
    position = assignment.valueStart;
    if (!compiler.Levels(position, basiclevels::LEVEL_LOGICAL, assignment.value) || compiler.Type(position) != TT_EOL)
        return false;
    assignment.lineEnd = position;
    assignment.nesting = std::max(NestingBound(assignment.index), NestingBound(assignment.value)) + 1;
    return true;
}

}  // namespace

bool CBasic::ExecCompiledAssignment()
{
    if (!m_Tokenizer.IsListInUse() || m_Tokenizer.m_bTokenPushedBack || NameTablesChanged())
        return false;
    const int word = m_Tokenizer.CurrentListIndex();
    if (word < 0 || word != m_Tokenizer.m_nListIndex - 1)
        return false;
    const SharedTokenArray& tokens = std::as_const(m_Tokenizer.m_Tokens);
    const auto position = static_cast<std::size_t>(word);
    std::int32_t& state = StateAt(m_pWords->assignmentAt, position, tokens.size());
    if (state == kNeverMet) {
        state = kMetOnce;
        return false;
    }
    if (state == kMetOnce) {
        // Only a word that the statement reader found to be no call, label or special name.
        const std::vector<std::uint8_t>& plainWords = m_pWords->plainWords;
        const bool plainTarget = position < plainWords.size() && (plainWords[position] & PLAIN_AS_STATEMENT) != 0 &&
                                 !IsSpecialVariableName(tokens[position].text);
        auto compiled = std::make_unique<CompiledAssignment>();
        ExpressionCompiler compiler(tokens, plainWords, PLAIN_IN_EXPRESSION);
        if (m_bPlainPath || !plainTarget || !CompileAssignment(compiler, word, *compiled)) {
            state = kNotCompiled;
            return false;
        }
        state = static_cast<std::int32_t>(m_pWords->compiledAssignments.size());
        m_pWords->compiledAssignments.push_back(std::move(compiled));
    }
    if (state < 0)
        return false;
    const CompiledAssignment& assignment = *m_pWords->compiledAssignments[static_cast<std::size_t>(state)];
    if (!NestingGuard::Allows(assignment.nesting))
        return false;
    const std::string& name = tokens[position].text;

    // As ExecWordStatement reads the line: the target, '=', the value, the line end.
    SetLineEnds(true);
    ElementTarget element{name, -1};
    if (assignment.element) {
        _Variable indexValue;
        RunCompiledNode(assignment.index, indexValue);
        // The index passes through single precision, as ReadIndexValue takes it.
        element.index = scriptmath::FloatToInt(indexValue.GetFloat());
    }
    const ElementTarget* oneIndex = assignment.element && element.index >= 0 ? &element : nullptr;

    _Variable value;
    RunCompiledNode(assignment.value, value);
    // A store that can neither fail nor warn looks at no token (it does what StoreAssignment
    // does for it); any other sees the line as EvalExpression leaves it.
    bool stored = false;
    if (oneIndex && VariableTable::IsPagedElement(name, element.index)) {
        VariableTable::ElementPlace place = m_Variables.FindElementPlace(name, element.index);
        _Variable current;
        stored = IsPlainNumberStore(place ? &place.View(current) : nullptr, value);
        if (stored)
            WriteElement(element, place, value);
    } else if (!assignment.element) {
        _Variable* variable = FindVariableAt(word, name);
        stored = IsPlainNumberStore(variable, value);
        if (stored) {
            // A new variable is made as StoreAssignment makes it.
            if (!variable) {
                variable = &m_Variables.FindOrAdd(name);
                RememberVariableAt(word, variable);
            }
            WriteVariable(*variable, name, value);
        }
    }
    if (!stored) {
        std::string elementName;
        if (assignment.element) {
            elementName = name;
            AppendIndex(elementName, element.index);
        }
        StopAt({assignment.lineEnd, true});
        StoreAssignment(assignment.element ? elementName : name, assignment.element ? -1 : word, oneIndex, value);
    }
    // EndCheck's reading of the line end.
    m_Tokenizer.m_bTokenPushedBack = 0;
    m_Tokenizer.SkipTo(assignment.lineEnd + 1);
    SetLineEnds(false);
    return true;
}
