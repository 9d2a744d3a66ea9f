// The table from nodes to values: entries found after the table grows,
// forgotten at a clear, and added afresh after it.
#include <gtest/gtest.h>

#include <vector>

#include "engine/Node.h"
#include "engine/NodeTable.h"
#include "engine/Scene.h"

namespace halden::engine {
namespace {

// Runs a NodeTable through growth, clearing and a null key, using the addresses of 500 nodes that
// the scene owns. Insert yields a reference to the value and whether the entry is new, while Find
// yields a pointer, or null for an absent key. Tests write through that reference at once, before
// the next Insert.
class NodeTableTest : public ::testing::Test {
  protected:
    NodeTableTest() {
        for (int i = 0; i < 500; ++i) {
            nodes.push_back(&scene.Root().CreateChild("Node"));
        }
    }
    Scene scene;
    std::vector<const Node*> nodes;
};

TEST_F(NodeTableTest, EveryEntryIsFoundAfterTheTableGrows) {
    NodeTable<int> table;
    for (size_t i = 0; i < nodes.size(); ++i) {
        auto [value, added] = table.Insert(nodes[i]);
        ASSERT_TRUE(added);
        EXPECT_EQ(value, 0);
        // Counting from 1 keeps each stored value apart from the 0 that a new entry starts with.
        value = static_cast<int>(i) + 1;
    }
    EXPECT_EQ(table.Size(), nodes.size());
    for (size_t i = 0; i < nodes.size(); ++i) {
        const int* found = table.Find(nodes[i]);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(*found, static_cast<int>(i) + 1);
        EXPECT_FALSE(table.Insert(nodes[i]).second);
    }
    EXPECT_EQ(table.Find(&scene.Root()), nullptr);
    // Null must not match an unused slot: it is absent until it has been inserted.
    EXPECT_EQ(table.Find(nullptr), nullptr);
}

TEST_F(NodeTableTest, AClearForgetsEveryEntryAndTheNextRoundStartsAfresh) {
    NodeTable<int> table;
    for (int round = 0; round < 3; ++round) {
        // Rounds step by 1, 2 and 3, so later rounds leave out nodes that the first one held. Node
        // 1, stored in round 0, must be missing in round 1.
        for (size_t i = 0; i < nodes.size(); i += 1 + round) {
            auto [value, added] = table.Insert(nodes[i]);
            ASSERT_TRUE(added) << round;
            // A value left from the round before would show here as a number other than 0.
            EXPECT_EQ(value, 0) << round;
            value = round + 1;
        }
        for (size_t i = 0; i < nodes.size(); ++i) {
            const int* found = table.Find(nodes[i]);
            if (i % (1 + round) == 0) {
                ASSERT_NE(found, nullptr);
                EXPECT_EQ(*found, round + 1);
            } else {
                EXPECT_EQ(found, nullptr) << round << " " << i;
            }
        }
        table.Clear();
        EXPECT_EQ(table.Size(), 0u);
        EXPECT_EQ(table.Find(nodes[0]), nullptr);
    }
}

TEST_F(NodeTableTest, ANullNodeIsAKeyLikeAnyOther) {
    NodeTable<int> table;
    table.Insert(nullptr).first = 7;
    table.Insert(nodes[0]).first = 8;
    ASSERT_NE(table.Find(nullptr), nullptr);
    EXPECT_EQ(*table.Find(nullptr), 7);
    EXPECT_EQ(*table.Find(nodes[0]), 8);
}

}  // namespace
}  // namespace halden::engine
