resource "velmora_iam_service_account" "workers" {
  display_name = "workers"
}

resource "velmora_iam_instance_profile" "example" {
  name               = "workers"
  display_name       = "Batch workers"
  service_account_id = velmora_iam_service_account.workers.id
  trust_policy       = "permit (principal, action == Action::\"iam:AssumeInstanceProfile\", resource);"
}
