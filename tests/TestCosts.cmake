# Read by CTest once the tests found in the test binaries are known: the cost of the longest
# of them (tests/CMakeLists.txt gives the others theirs).
set_tests_properties(FolderRuleTest.NoWholeSaveLostNoLossUntoldNothingThroughALinkOverDrawnFolders
                     PROPERTIES COST 145)
