/*
 * Evaluates IFR expressions against live questions and compares each result with the expected
 * type, number, text and status. One large table covers the opcodes, with operands written ahead
 * of their operator as on a stack, and runs in the context of a single question. The two tests
 * after it publish questions whose READ and WRITE expressions fetch and store values elsewhere,
 * once by offset in the driver's storage and once by name. In those, asking for a question's state
 * comes before looking at the results, as that is what runs the expressions.
 */
#include "engine/forms/expressions/evaluator.h"
#include "engine/forms/publishers.h"
#include "tests/forms/forms_fixture.h"

namespace engine {
namespace {

using V = EXPRESSION_VALUE;
using Expression = FormsTest;

constexpr uint64_t kOnes = UINT64_MAX;
const auto N = V::Number;
const auto B = V::Boolean;
const auto S = V::String;

ifr::Expression Wide(uint64_t value) { return Op(EFI_IFR_UINT64_OP, value); }

TEST_F(Expression, EveryOpcodeGivesItsValueOrItsError) {
  // A second driver with its own question 5, so that a reference by formset GUID or device path
  // must yield its 77 and not the 300 of the question with the same id here.
  FormDriver other(2);
  other.stored[0] = 77;
  other.PublishForm([](Builder& f) { f.Numeric(At(5, 0), kAnyByte); });
  const auto text = [&](const std::u16string& s) { return Op(EFI_IFR_STRING_REF1_OP, driver.AddString(s)); };
  const auto yes = Op(EFI_IFR_TRUE_OP), no = Op(EFI_IFR_FALSE_OP), ones = Op(EFI_IFR_ONES_OP);
  // Writes the operands in order and the operator last. The order matters for more than
  // subtraction: the conditional takes its condition first and picks the last operand when that is
  // true, so yes, 1, 2 gives 2.
  const auto apply = [](EFI_IFR_OPCODE code, auto... operands) { return Join({operands..., Op(code)}); };
  // As above, for opcodes that carry a format byte. For find it chooses whether case counts: with
  // 1, "B" is found in "abcb" from position 2 at 3. For span it chooses between stopping at the
  // first match and running over matches. For text output it picks signed, unsigned or
  // hexadecimal, so all ones become -1 with 1.
  const auto with = [](EFI_IFR_OPCODE code, uint8_t format, auto... operands) {
    return Join({operands..., Op(code, format)});
  };
  const auto rule = [](uint8_t id) { return Op(EFI_IFR_RULE_REF_OP, id); };
  // Typed variables, because an operand takes as many bytes as its type has; a plain literal would
  // be written as an int of four.
  const uint16_t five = 5, six = 6, seven = 7, eight = 8;
  // An id that no string has. Reading it still succeeds and gives an empty text of length 0.
  const EFI_STRING_ID kMissing = 0x7777;

  // Arithmetic is unsigned, in 64 bits, and wraps. Shift counts wrap too: 3 shifted left by 65
  // moves by 65 % 64 = 1 and gives 6. The modulo by 2^32 + 1 needs real 64-bit division: 3 * 2^32
  // less twice the divisor leaves 2^32 - 2, or 0xFFFFFFFE.
  const struct {
    const char* what;
    // Lists give an id, a count and the values: 6, 2, 5, 9 asks whether question 6 is 5 or 9. A
    // count of 900 with one value behind it must end with the opcode. Character sets for span are
    // pairs of bounds, so "az09" means a to z or 0 to 9, and "a1!" is covered for two characters.
    ifr::Expression code;
    // An empty value stands for a result that is undefined or was never reached. Some opcodes end
    // that way with a success status, such as a missing rule or "TRUE" in capitals turned into a
    // boolean.
    V value;
    // An empty stack is access denied, whether no value was left or an operator found too few.
    // More than one value left, mixed types and division by zero are invalid parameters. Seventeen
    // hexadecimal digits exceed 64 bits and are reported as a buffer that is too small.
    EFI_STATUS status = EFI_SUCCESS;
  } cases[] = {
      {"zero", Op(EFI_IFR_ZERO_OP), {EFI_IFR_TYPE_NUM_SIZE_8, 0}},
      {"one", Op(EFI_IFR_ONE_OP), {EFI_IFR_TYPE_NUM_SIZE_8, 1}},
      {"16 bits", Op(EFI_IFR_UINT16_OP, uint16_t{0x1234}), {EFI_IFR_TYPE_NUM_SIZE_16, 0x1234}},
      {"32 bits", Op(EFI_IFR_UINT32_OP, 0x12345678), {EFI_IFR_TYPE_NUM_SIZE_32, 0x12345678}},
      {"version", Op(EFI_IFR_VERSION_OP), {EFI_IFR_TYPE_NUM_SIZE_16, 0x231}},
      {"undefined", Op(EFI_IFR_UNDEFINED_OP), {}},
      {"and", apply(EFI_IFR_AND_OP, yes, no), B(false)},
      {"or", apply(EFI_IFR_OR_OP, no, yes), B(true)},
      {"not", apply(EFI_IFR_NOT_OP, no), B(true)},
      {"not of a number", apply(EFI_IFR_NOT_OP, Byte(0)), {}, EFI_INVALID_PARAMETER},
      {"equal", apply(EFI_IFR_EQUAL_OP, Byte(3), Wide(3)), B(true)},
      {"not equal", apply(EFI_IFR_NOT_EQUAL_OP, text(u"a"), text(u"a")), B(false)},
      {"greater is unsigned", apply(EFI_IFR_GREATER_THAN_OP, ones, Byte(0)), B(true)},
      {"2^63 is greater than 0", apply(EFI_IFR_GREATER_THAN_OP, Wide(1ull << 63), Byte(0)), B(true)},
      {"less across 2^63", apply(EFI_IFR_LESS_THAN_OP, Byte(1), Wide(1ull << 63 | 1)), B(true)},
      {"greater or equal", apply(EFI_IFR_GREATER_EQUAL_OP, Byte(3), Byte(3)), B(true)},
      {"less", apply(EFI_IFR_LESS_THAN_OP, text(u"ab"), text(u"b")), B(true)},
      {"less or equal", apply(EFI_IFR_LESS_EQUAL_OP, Byte(4), Byte(3)), B(false)},
      {"text against number", apply(EFI_IFR_EQUAL_OP, text(u"1"), Byte(1)), {}, EFI_INVALID_PARAMETER},
      {"bitwise and", apply(EFI_IFR_BITWISE_AND_OP, Byte(6), Byte(3)), N(2)},
      {"bitwise or", apply(EFI_IFR_BITWISE_OR_OP, Byte(6), Byte(3)), N(7)},
      {"bitwise not", apply(EFI_IFR_BITWISE_NOT_OP, Byte(0)), N(kOnes)},
      {"shift left wraps", apply(EFI_IFR_SHIFT_LEFT_OP, Byte(3), Byte(65)), N(6)},
      {"shift right", apply(EFI_IFR_SHIFT_RIGHT_OP, ones, Byte(60)), N(15)},
      {"add wraps", apply(EFI_IFR_ADD_OP, ones, Byte(1)), N(0)},
      {"subtract", apply(EFI_IFR_SUBTRACT_OP, Byte(7), Byte(2)), N(5)},
      {"multiply by 64 bits", apply(EFI_IFR_MULTIPLY_OP, Byte(7), Wide(0x100000002)), N(0x70000000E)},
      {"multiply wraps", apply(EFI_IFR_MULTIPLY_OP, ones, Byte(2)), N(kOnes - 1)},
      {"divide", apply(EFI_IFR_DIVIDE_OP, Byte(7), Byte(2)), N(3)},
      {"modulo", apply(EFI_IFR_MODULO_OP, Byte(7), Byte(4)), N(3)},
      {"divide by 2^32", apply(EFI_IFR_DIVIDE_OP, Wide(7ull << 32), Wide(1ull << 32)), N(7)},
      {"modulo by 2^32 + 1", apply(EFI_IFR_MODULO_OP, Wide(3ull << 32), Wide((1ull << 32) + 1)), N(0xFFFFFFFE)},
      {"divide by 0", apply(EFI_IFR_DIVIDE_OP, Byte(7), Byte(0)), {}, EFI_INVALID_PARAMETER},
      {"modulo by 2^32", apply(EFI_IFR_MODULO_OP, Byte(7), Wide(1ull << 32)), N(7)},
      {"conditional", apply(EFI_IFR_CONDITIONAL_OP, yes, Wide(1), Wide(2)), N(2)},
      {"dup", apply(EFI_IFR_ADD_OP, Byte(4), Op(EFI_IFR_DUP_OP)), N(8)},
      {"two values left", Join({yes, yes}), {}, EFI_INVALID_PARAMETER},
      {"no value", {}, {}, EFI_ACCESS_DENIED},
      {"too few operands", apply(EFI_IFR_ADD_OP, Byte(1)), {}, EFI_ACCESS_DENIED},
      {"id equals value", Equals(5, 300), B(true)},
      {"id equals id", Op(EFI_IFR_EQ_ID_ID_OP, five, six), B(false)},
      {"id in list", Op(EFI_IFR_EQ_ID_VAL_LIST_OP, six, uint16_t{2}, five, uint16_t{9}), B(true)},
      {"list longer than its opcode", Op(EFI_IFR_EQ_ID_VAL_LIST_OP, six, uint16_t{900}, five), B(false)},
      {"this", Op(EFI_IFR_THIS_OP), N(300)},
      {"question", ValueOf(6), N(9)},
      {"missing question", ValueOf(99), {EFI_IFR_TYPE_UNDEFINED}},
      {"missing question against a value", Equals(99, 0), {EFI_IFR_TYPE_UNDEFINED}},
      {"text question", ValueOf(7), S(u"EDKII")},
      {"text question against its text", apply(EFI_IFR_EQUAL_OP, ValueOf(7), text(u"EDKII")), B(true)},
      {"length of a text question", apply(EFI_IFR_LENGTH_OP, ValueOf(7)), N(5)},
      {"texts that differ in their last letter", Op(EFI_IFR_EQ_ID_ID_OP, seven, eight), B(false)},
      {"a text and itself", Op(EFI_IFR_EQ_ID_ID_OP, seven, seven), B(true)},
      {"a text against a value", Op(EFI_IFR_EQ_ID_VAL_OP, seven, uint16_t{u'E'}), {EFI_IFR_TYPE_UNDEFINED}},
      {"a text in a list", Op(EFI_IFR_EQ_ID_VAL_LIST_OP, seven, uint16_t{1}, uint16_t{u'E'}), {EFI_IFR_TYPE_UNDEFINED}},
      {"missing string", Op(EFI_IFR_STRING_REF1_OP, kMissing), {EFI_IFR_TYPE_STRING, kMissing, u""}},
      {"length of a missing string", apply(EFI_IFR_LENGTH_OP, Op(EFI_IFR_STRING_REF1_OP, kMissing)), N(0)},
      {"computed question", apply(EFI_IFR_QUESTION_REF2_OP, Byte(6)), N(9)},
      {"question id too large", apply(EFI_IFR_QUESTION_REF2_OP, ones), {}, EFI_NOT_FOUND},
      {"question of another formset", Join({Byte(5), Op(EFI_IFR_QUESTION_REF3_OP, uint16_t{0}, other.guid)}), N(77)},
      {"question of another device",
       Join({Byte(5), Op(EFI_IFR_QUESTION_REF3_OP, driver.AddString(DevicePathTextOf(other.handle)))}), N(77)},
      {"rule", apply(EFI_IFR_ADD_OP, Byte(1), rule(5)), N(10)},
      {"missing rule", rule(9), {}},
      {"endless rule", rule(2), {}, EFI_OUT_OF_RESOURCES},
      {"computed string", apply(EFI_IFR_STRING_REF2_OP, Byte(1)), S(u"English")},
      {"lower", apply(EFI_IFR_TO_LOWER_OP, text(u"aB")), S(u"ab")},
      {"upper", apply(EFI_IFR_TO_UPPER_OP, text(u"aB")), S(u"AB")},
      {"match", apply(EFI_IFR_MATCH_OP, text(u"a*"), text(u"abc")), B(true)},
      {"length", apply(EFI_IFR_LENGTH_OP, text(u"abc")), N(3)},
      {"catenate", apply(EFI_IFR_CATENATE_OP, text(u"ab"), text(u"cd")), S(u"abcd")},
      {"mid", apply(EFI_IFR_MID_OP, text(u"abcdef"), Byte(2), Byte(2)), S(u"cd")},
      {"mid past the end", apply(EFI_IFR_MID_OP, text(u"abc"), ones, ones), S(u"")},
      {"find", with(EFI_IFR_FIND_OP, 1, text(u"abcb"), text(u"B"), Byte(2)), N(3)},
      {"find nothing", with(EFI_IFR_FIND_OP, 0, text(u"abc"), text(u"B"), Byte(0)), N(kOnes)},
      {"token", apply(EFI_IFR_TOKEN_OP, text(u"a, b, c"), text(u", "), Byte(1)), S(u"b")},
      {"token past the end", apply(EFI_IFR_TOKEN_OP, text(u"a, b"), text(u", "), ones), S(u"")},
      {"span to a match", with(EFI_IFR_SPAN_OP, 0, text(u"ab1c"), text(u"09"), Byte(0)), N(2)},
      {"span over matches", with(EFI_IFR_SPAN_OP, 1, text(u"12a"), text(u"09"), Byte(0)), N(2)},
      {"span over any range", with(EFI_IFR_SPAN_OP, 1, text(u"a1!"), text(u"az09"), Byte(0)), N(2)},
      {"span to any range", with(EFI_IFR_SPAN_OP, 0, text(u"!-1a"), text(u"az09"), Byte(1)), N(2)},
      {"hexadecimal text", apply(EFI_IFR_TO_UINT_OP, text(u"at 0x1f!")), N(31)},
      {"decimal text", apply(EFI_IFR_TO_UINT_OP, text(u"31")), N(31)},
      {"other text", apply(EFI_IFR_TO_UINT_OP, text(u"1F")), N(0)},
      {"17 digits", apply(EFI_IFR_TO_UINT_OP, text(u"0x" + std::u16string(17, u'1'))), {}, EFI_BUFFER_TOO_SMALL},
      {"to signed decimal", with(EFI_IFR_TO_STRING_OP, 1, ones), S(u"-1")},
      {"to unsigned decimal", with(EFI_IFR_TO_STRING_OP, 0, ones), S(u"18446744073709551615")},
      {"to hexadecimal", with(EFI_IFR_TO_STRING_OP, 3, ones), S(u"FFFFFFFFFFFFFFFF")},
      {"boolean to text", with(EFI_IFR_TO_STRING_OP, 0, yes), S(u"True")},
      {"number to boolean", apply(EFI_IFR_TO_BOOLEAN_OP, Wide(0x100)), B(true)},
      {"text to boolean", apply(EFI_IFR_TO_BOOLEAN_OP, text(u"false")), B(false)},
      {"capitals to boolean", apply(EFI_IFR_TO_BOOLEAN_OP, text(u"TRUE")), {}},
  };

  Open([&](Builder& f) {
    // Yields question 6, so 1 plus this rule is 1 + 9 = 10.
    f.Conditional(Op(EFI_IFR_RULE_OP, uint8_t{5}), ValueOf(6));
    // Refers to itself without end; the evaluator has to give up with out of resources instead of
    // exhausting the stack.
    f.Conditional(Op(EFI_IFR_RULE_OP, uint8_t{2}), rule(2));
    // Two bytes wide, as the 300 set below would not fit into one.
    f.Numeric(At(5, 0, 2), {0, 999});
    f.Numeric(At(6, 2), kAnyByte);
    f.String(At(7, 4), 0, 8);
    f.String(At(8, 24), 0, 8);
  });
  Set(5, 300);
  Set(6, 9);
  ASSERT_EQ(WriteControlText(driver.Control(7), u"EDKII"), EFI_SUCCESS);
  // Differs from question 7 in the last letter alone, so a comparison that stops early would call
  // the two equal.
  ASSERT_EQ(WriteControlText(driver.Control(8), u"EDKIJ"), EFI_SUCCESS);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Puts the code into the scope of a VALUE opcode and closes it with END, as it would stand in
    // a form.
    const auto bytes = Join({Op(EFI_IFR_VALUE_OP), c.code, Op(EFI_IFR_END_OP)});
    V value;
    // Question 5 is the context, which is why the opcode for the current question gives 300.
    EXPECT_EQ(EvaluateExpression(driver.Control(5), Opcode(bytes), value), c.status);
    // Checked after failures as well, so an evaluation that fails has to leave the fresh value as
    // it was.
    EXPECT_EQ(std::tie(value.type, value.number, value.text), std::tie(c.value.type, c.value.number, c.value.text));
  }
}

TEST_F(Expression, AMappedQuestionReadsAndWritesThroughItsExpressions) {
  // Builds a GET or SET of one byte at the given offset of the driver's buffer storage.
  const auto storage = [](EFI_IFR_OPCODE code, uint16_t offset) {
    return Op(code, FormDriver::kStore, offset, EFI_IFR_TYPE_NUM_SIZE_8);
  };
  driver.Publish([&](Builder& f) {
    f.Write(Op(EFI_IFR_FORM_MAP_OP, uint16_t{1}, uint16_t{1}, EFI_HII_STANDARD_FORM_GUID), [&] {
      f.Numeric(At(1, 0), kAnyByte, [&] {
        // READ and WRITE have no scope here, and the expression for each follows as the next
        // opcode.
        f.Write(Op(EFI_IFR_READ_OP));
        f.Write(storage(EFI_IFR_GET_OP, 8), [&] {
          // Pairs of a value to match and its result: 1 gives 10 and 2 gives 20. The input comes
          // from the GET around it, which reads byte 8.
          f.Write(Op(EFI_IFR_MAP_OP), [&] { f.Write(Join({Byte(1), Byte(10), Byte(2), Byte(20)})); });
        });
        f.Write(Op(EFI_IFR_WRITE_OP));
        f.Write(Op(EFI_IFR_THIS_OP), [&] {
          // Stores twice the question's value: a 20 read through the map puts 40 into byte 9.
          f.Write(Join({Byte(2), Op(EFI_IFR_MULTIPLY_OP), storage(EFI_IFR_SET_OP, 9)}));
        });
      });
      // As the common tool chain writes them: each expression is the whole scope of its READ or WRITE.
      f.Numeric(At(2, 10), kAnyByte, [&] {
        // Depends on no storage: 3 + 5 makes 8, and the write expression below then puts 8 + 1 = 9
        // into byte 11.
        f.Write(Op(EFI_IFR_READ_OP), [&] { f.Write(Join({Byte(3), Byte(5), Op(EFI_IFR_ADD_OP)})); });
        f.Write(Op(EFI_IFR_WRITE_OP), [&] {
          f.Write(Join({Op(EFI_IFR_THIS_OP), Byte(1), Op(EFI_IFR_ADD_OP), storage(EFI_IFR_SET_OP, 11)}));
        });
      });
    });
  });
  // Set before opening, so the first evaluation finds a value that the map knows.
  driver.stored[8] = 2;
  host::OpenForms();
  State(1);
  EXPECT_EQ(Value(1), 20u);
  EXPECT_EQ(CachedVariable(driver.StorageIndex())[9], 40);
  State(2);
  EXPECT_EQ(Value(2), 8u);
  EXPECT_EQ(CachedVariable(driver.StorageIndex())[11], 9);

  // The map has no pair for 3, so the read gives no value and must leave the 7 set by hand.
  CachedVariable(driver.StorageIndex())[8] = 3;
  Set(1, 7);
  State(1);
  EXPECT_EQ(Value(1), 7u) << "a value that the map lacks reads nothing";
}

TEST_F(Expression, GetAndSetReachANamedValueByItsName) {
  const EFI_STRING_ID speed = driver.AddString(u"Speed"), mode = driver.AddString(u"Mode");
  const auto named = [](EFI_IFR_OPCODE code, EFI_STRING_ID name, EFI_IFR_TYPE type) {
    // For a store of named values, the operand that otherwise holds an offset is the string id of
    // the name.
    return Op(code, EFI_VARSTORE_ID{2}, name, type);
  };
  driver.Publish([&](Builder& f) {
    f.Write(Op(EFI_IFR_VARSTORE_NAME_VALUE_OP, EFI_VARSTORE_ID{2}, driver.guid));
    f.Write(Op(EFI_IFR_FORM_MAP_OP, uint16_t{1}, uint16_t{1}, EFI_HII_STANDARD_FORM_GUID), [&] {
      // Questions 1 and 2 are ordinary views of the two names, which lets the test set Speed and
      // look at Mode without an expression.
      f.Numeric({1, {2, speed, 4}}, {0, UINT32_MAX});
      f.Numeric({2, {2, mode, 1}}, kAnyByte);
      // Its own storage is in the buffer; the expressions copy Speed into it and send its value
      // plus one to Mode.
      f.Numeric(At(3, 0, 2), {0, UINT16_MAX}, [&] {
        f.Write(Op(EFI_IFR_READ_OP), [&] { f.Write(named(EFI_IFR_GET_OP, speed, EFI_IFR_TYPE_NUM_SIZE_32)); });
        f.Write(Op(EFI_IFR_WRITE_OP), [&] {
          f.Write(Join({Op(EFI_IFR_THIS_OP), Byte(1), Op(EFI_IFR_ADD_OP),
                        named(EFI_IFR_SET_OP, mode, EFI_IFR_TYPE_NUM_SIZE_8)}));
        });
      });
    });
  });
  host::OpenForms();
  Set(1, 0x1234);
  State(3);
  EXPECT_EQ(Value(3), 0x1234u);
  // 0x1234 + 1 is 0x1235, and a SET of one byte keeps the low 0x35. Speed keeps its value, as the
  // write goes to the other name.
  EXPECT_EQ(Value(2), 0x35u);
  EXPECT_EQ(Value(1), 0x1234u);
}

}  // namespace
}  // namespace engine
