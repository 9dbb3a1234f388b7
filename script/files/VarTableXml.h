// The XML variable table that SaveVarTable writes and LoadVarTable merges back: one fixed
// layout of CR LF lines and tabs, written and read by the interpreter itself.
//
//   <?xml version="1.0"?>
//   <variables>
//   	<global>
//   		<var name="GLBcount">
//   			<type>INTEGER</type>
//   			<value>3</value>
//   		</var>
//   	</global>
//   	<local>
//   		...
//   	</local>
//   </variables>          (no line end after the last line)
#pragma once

#include "script/interpreter/Basic.h"
