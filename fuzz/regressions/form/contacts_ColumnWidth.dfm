object Form1: TForm
  object Control1: TQXContactsTable
    ColumnWidth = 2147483647
  end
end
