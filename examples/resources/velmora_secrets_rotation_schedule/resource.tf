resource "velmora_secrets_secret" "reports" {
  name = "reports-db"
}

resource "velmora_secrets_rotation_schedule" "example" {
  secret_id       = velmora_secrets_secret.reports.id
  rotation_type   = "db_master"
  rotation_target = "db-reports"
  schedule_cron   = "0 4 * * 0"
}
