/*
 * Hands the process arguments to the tool and returns its status.
 */
#include "tools/expand_tool.h"

int main(int argc, char** argv) { return qv_expand_tool_main(argc, argv); }
