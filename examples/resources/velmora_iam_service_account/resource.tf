resource "velmora_iam_service_account" "example" {
  display_name = "ci-deployer"
  description  = "Deploys from the CI pipeline"
}
