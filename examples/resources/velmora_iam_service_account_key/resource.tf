resource "velmora_iam_service_account" "backup" {
  display_name = "backup-agent"
}

resource "velmora_iam_service_account_key" "example" {
  service_account_id = velmora_iam_service_account.backup.id
  label              = "backup-agent-2025"
}
