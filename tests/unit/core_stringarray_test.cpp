// The string array and the typed array: insertion at 0..count, removal, access.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/core/CArray.h"
#include "framework/core/CStringArray.h"

namespace {

// Copies the texts out in index order, so that one comparison with a vector checks the count, the
// order and the contents together.
std::vector<std::string> Items(const CStringArray& a) {
  std::vector<std::string> out;
  for (int i = 0; i < a.GetSize(); ++i) out.push_back(a[i].Str());
  return out;
}

TEST(CStringArrayTest, InsertAtEveryPositionFromZeroToCount) {
  // Position 3 equals the count, so the last round inserts behind the final entry; each round
  // starts from a fresh array.
  for (int at = 0; at <= 3; ++at) {
    CStringArray a;
    a.Add("a");
    a.Add("b");
    a.Add("c");
    a.InsertAt(at, "X");
    std::vector<std::string> want = {"a", "b", "c"};
    want.insert(want.begin() + at, "X");
    EXPECT_EQ(Items(a), want) << "at " << at;
  }
  CStringArray a;
  a.InsertAt(0, "only");
  EXPECT_EQ(Items(a), (std::vector<std::string>{"only"}));
  // With one entry held, only positions 0 and 1 are accepted.
  a.InsertAt(5, "past");
  a.InsertAt(-1, "before");
  EXPECT_EQ(Items(a), (std::vector<std::string>{"only"})) << "outside positions change nothing";
}

TEST(CStringArrayTest, AddRemoveAndAccess) {
  CStringArray a;
  EXPECT_EQ(a.Add("a"), 0);
  EXPECT_EQ(a.Add("b"), 1);
  EXPECT_EQ(a.Add(CString("c")), 2);
  a.RemoveAt(1);
  EXPECT_EQ(Items(a), (std::vector<std::string>{"a", "c"}));
  a[1] = "z";
  EXPECT_EQ(a.GetAt(1), "z");
  // Two entries are left, so index 2 is just past the last one and, like -1, must remove nothing.
  a.RemoveAt(2);
  a.RemoveAt(-1);
  EXPECT_EQ(a.GetSize(), 2);
  a.RemoveAll();
  EXPECT_EQ(a.GetSize(), 0);
  EXPECT_TRUE(a.IsEmpty());
}

struct Record {
  int a;
  float b;
};

TEST(CArrayTest, InsertRemoveAndElementAccess) {
  CArray<Record, Record&> arr;
  Record r{1, 1.5f};
  EXPECT_EQ(arr.Add(r), 0);
  // The same record is changed and passed again, so the checks below hold only if the array stores
  // copies.
  r.a = 3;
  arr.Add(r);
  r.a = 2;
  arr.InsertAt(1, r);
  r.a = 0;
  arr.InsertAt(0, r);
  arr.InsertAt(4, r);  // the count appends
  arr.InsertAt(9, r);  // past the end: ignored
  ASSERT_EQ(arr.GetSize(), 5);
  EXPECT_EQ(arr[0].a, 0);
  EXPECT_EQ(arr[1].a, 1);
  EXPECT_EQ(arr[2].a, 2);
  EXPECT_EQ(arr[3].a, 3);
  arr.ElementAt(2).b = 9.0f;
  EXPECT_EQ(arr.GetAt(2).b, 9.0f);
  // The second argument is a count: 0, 1, 2, 3, 0 becomes 2, 3, 0.
  arr.RemoveAt(0, 2);
  ASSERT_EQ(arr.GetSize(), 3);
  EXPECT_EQ(arr[0].a, 2);
  // A count reaching past the end removes just what is there, here the two entries from index 1
  // on.
  arr.RemoveAt(1, 100);
  EXPECT_EQ(arr.GetSize(), 1);
  arr.RemoveAll();
  EXPECT_TRUE(arr.IsEmpty());
}

// Inserting and removing move the texts: a long text keeps its storage wherever it goes.
TEST(CStringArrayTest, InsertAndRemoveMoveTextsWithoutCopying) {
  CStringArray arr;
  // The texts are long because a short one held inside the string object would change address even
  // when moved.
  for (int i = 0; i < 50; ++i) arr.Add(CString(std::string(100, static_cast<char>('a' + i % 26))));
  const char* last = arr[49].View().data();
  CString entry(std::string(200, 'z'));
  const char* own = entry.View().data();
  arr.InsertAt(3, std::move(entry));
  EXPECT_EQ(arr[3].View().data(), own) << "the inserted text was copied";
  EXPECT_EQ(arr[50].View().data(), last) << "the entries after it were copied";
  // The inserted text shifts from index 3 to 2 and must still have the same address.
  arr.RemoveAt(0);
  EXPECT_EQ(arr[2].View().data(), own);
  EXPECT_EQ(arr[2], CString(std::string(200, 'z')));
  // The size is 50 again, so 51 is the first position refused; 50 would append.
  arr.InsertAt(arr.GetSize() + 1, CString("outside"));  // ignored, as the copying overload does
  EXPECT_EQ(arr.GetSize(), 50);
}

}  // namespace
