/* The stubs through which the door calls the C library lie before its code, beside the
   functions of the game menu that the link places first (casino/code_order.txt): a node idle at
   the menu then maps no page at the far end of the code. Read by LLVM's linker as an addition
   to its own layout. */
SECTIONS { .plt : { *(.plt) } } INSERT BEFORE .text;
